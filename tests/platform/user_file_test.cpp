// The player's own files: where they lie, reading, and replacing without loss.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Ages a file's times by `seconds`, as if it had been written that long ago.
void age(const std::string& path, int seconds) {
  struct stat info;
  ASSERT_EQ(lstat(path.c_str(), &info), 0) << path;
  timespec times[2] = {info.st_atim, info.st_mtim};
  times[0].tv_sec -= seconds;
  times[1].tv_sec -= seconds;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A save killed part way (the game killed, the machine off) leaves its temporary
// file behind; the next save removes those of its own file that are stale.
TEST(UserFile, ASaveRemovesTheTemporariesOfKilledSaves) {
  TempDir dir;
  UserFile file(dir.file("zelbar/settings"));
  std::string error;
  ASSERT_TRUE(file.write("first\n", &error)) << error;
  const std::string text(4096, 'x');
  std::size_t left = 0;
  for (int kill = 0; kill < 300 && left < 3; ++kill) {
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      for (;;) file.write(text, &error);
    }
    usleep(1000 + 997 * (kill % 7));
    ::kill(saver, SIGKILL);
    waitpid(saver, nullptr, 0);
    left = listFolder(dir.file("zelbar")).size() - 1;
  }
  ASSERT_GE(left, 3u) << "no save was killed while its temporary file stood";
  for (const std::string& name : listFolder(dir.file("zelbar"))) age(dir.file("zelbar/" + name), 3600);
  ASSERT_TRUE(file.write("last\n", &error)) << error;
  EXPECT_EQ(listFolder(dir.file("zelbar")), std::vector<std::string>{"settings"});
  EXPECT_EQ(readFile(dir.file("zelbar/settings")), "last\n");
}

// Only the game's own stale temporaries go: those of this file (a best-score save's
// are its own to clear), regular files named as the saves name them, older than a
// minute, and not locked by a save still writing (another running game, perhaps
// stopped). Whatever else lies in the folder stays.
TEST(UserFile, ASaveLeavesWhatIsNotItsOwnStaleTemporary) {
  TempDir dir;
  const std::string folder = dir.file("zelbar");
  UserFile file(folder + "/settings");
  std::string error;
  ASSERT_TRUE(file.write("old\n", &error)) << error;
  struct Entry {
    const char* name;
    int ageSeconds;
    bool locked;
    bool removed;
  };
  const Entry entries[] = {
      {".settings.new-Ab12Cd", 3600, false, true},
      {".settings.new-zzzzzz", 61 * 60 * 24, false, true},
      {".settings.new-Zz99zz", 3600, true, false},   // a save still writing
      {".settings.new-q1w2e3", 0, false, false},     // a save that has just begun
      {".settings.new-QWE123", 30, false, false},
      {"settings.backup", 3600, false, false},
      {"settings.Ab12Cd", 3600, false, false},
      {".settings.new-Ab12C", 3600, false, false},
      {".settings.new-Ab12Cd7", 3600, false, false},
      {".settings.new-Ab_2Cd", 3600, false, false},
      {".settings.new-Ab12Cd.bak", 3600, false, false},
      {".best-score.new-Ab12Cd", 3600, false, false},
      {"other.new-Ab12Cd", 3600, false, false},
  };
  std::vector<int> locks;
  for (const Entry& e : entries) {
    dir.write(std::string("zelbar/") + e.name, "part of a save");
    if (e.locked) {
      const int fd = open((folder + "/" + e.name).c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(flock(fd, LOCK_EX), 0);
      locks.push_back(fd);
    }
    if (e.ageSeconds) age(folder + "/" + e.name, e.ageSeconds);
  }
  // Not regular files: a folder and a symbolic link with a temporary's name.
  mkdir((folder + "/.settings.new-Dir123").c_str(), 0700);
  age(folder + "/.settings.new-Dir123", 3600);
  ASSERT_EQ(symlink((folder + "/settings.backup").c_str(), (folder + "/.settings.new-Lnk123").c_str()), 0);
  age(folder + "/.settings.new-Lnk123", 3600);

  ASSERT_TRUE(file.write("new\n", &error)) << error;
  const std::vector<std::string> names = listFolder(folder);
  for (const Entry& e : entries) {
    const bool there = std::find(names.begin(), names.end(), e.name) != names.end();
    EXPECT_EQ(there, !e.removed) << e.name;
  }
  for (const char* kept : {".settings.new-Dir123", ".settings.new-Lnk123", "settings"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
  }
  EXPECT_EQ(readFile(folder + "/settings"), "new\n");
  EXPECT_EQ(readFile(folder + "/settings.backup"), "part of a save");
  for (int fd : locks) close(fd);
}

}  // namespace
