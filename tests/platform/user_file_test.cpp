// The player's own files: where they lie, reading, and replacing without loss.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/user_file.h"
#include "tests/support/temp_dir.h"

namespace {

using zelbar_test::readFile;
using zelbar_test::TempDir;

std::vector<std::string> listFolder(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* folder = opendir(path.c_str())) {
    while (dirent* entry = readdir(folder)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
  }
  return names;
}

TEST(UserFile, BaseFoldersFollowTheXdgRules) {
  struct Case {
    UserFile::Kind kind;
    const char* xdg;
    const char* home;
    const char* folder;
  };
  const Case cases[] = {
      {UserFile::DATA, "/xdg/data", "/home/p", "/xdg/data"},
      {UserFile::DATA, nullptr, "/home/p", "/home/p/.local/share"},
      {UserFile::DATA, "", "/home/p", "/home/p/.local/share"},
      {UserFile::DATA, "relative/data", "/home/p", "/home/p/.local/share"},
      {UserFile::CONFIG, "/xdg/config", "/home/p", "/xdg/config"},
      {UserFile::CONFIG, nullptr, "/home/p", "/home/p/.config"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserFile::baseFolder(c.kind, c.xdg, c.home), c.folder) << c.folder;
  }
}

TEST(UserFile, LocateNamesTheFileInTheZelbarFolder) {
  TempDir dir;
  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(UserFile::locate(UserFile::CONFIG, "settings").path(), dir.file("zelbar/settings"));
  unsetenv("XDG_CONFIG_HOME");
}

TEST(UserFile, WritesCreateTheFoldersAndReadBack) {
  TempDir dir;
  UserFile file(dir.file("a/b/zelbar/best-score"));
  std::string text, error;
  EXPECT_EQ(file.read(&text, &error), 0);
  ASSERT_TRUE(file.write("first\n", &error)) << error;
  ASSERT_TRUE(file.write("second\n", &error)) << error;
  EXPECT_EQ(file.read(&text, &error), 1);
  EXPECT_EQ(text, "second\n");
  // The replaced file leaves nothing beside it.
  EXPECT_EQ(listFolder(dir.file("a/b/zelbar")), std::vector<std::string>{"best-score"});
}

TEST(UserFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  TempDir dir;
  UserFile file(dir.file("zelbar/settings"));
  std::string error;
  ASSERT_TRUE(file.write("old\n", &error)) << error;
  // The rename can't replace a folder: the new text is written out and then dropped.
  UserFile blocked(dir.file("zelbar/folder"));
  mkdir(dir.file("zelbar/folder").c_str(), 0700);
  dir.write("zelbar/folder/inside", "x");
  EXPECT_FALSE(blocked.write("new\n", &error));
  EXPECT_NE(error.find(dir.file("zelbar/folder")), std::string::npos) << error;
  EXPECT_EQ(readFile(dir.file("zelbar/settings")), "old\n");
  std::vector<std::string> names = listFolder(dir.file("zelbar"));
  EXPECT_EQ(names.size(), 2u) << "a temporary file was left";
}

TEST(UserFile, UnwritableAndUnreadablePlacesAreReportedNotFatal) {
  TempDir dir;
  std::string text, error;
  // A folder in the way of the parent: no folder can be made there, root or not.
  dir.write("plain", "a file, not a folder");
  UserFile underAFile(dir.file("plain/zelbar/settings"));
  EXPECT_FALSE(underAFile.write("x\n", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(underAFile.read(&text, &error), 0);
  // A folder where the file should be can't be read as one.
  mkdir(dir.file("zelbar").c_str(), 0700);
  mkdir(dir.file("zelbar/settings").c_str(), 0700);
  error.clear();
  EXPECT_EQ(UserFile(dir.file("zelbar/settings")).read(&text, &error), -1);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  // A read-only file system (procfs) refuses the write; nothing else changes.
  EXPECT_FALSE(UserFile("/proc/zelbar-user-file-test/settings").write("x\n", &error));
  EXPECT_FALSE(UserFile("").write("x\n", &error));
}

}  // namespace
