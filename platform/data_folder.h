// DataFolder: where the game's art (table model, pictures, sounds) is read from. The
// game names its files "data/NAME"; a DataFolder says where such a name is opened:
//   1. the folder that ZELBAR_DATA names, when that is set and not empty;
//   2. data/ under the working directory, when it holds any of the art, so the project
//      root (scripts/run) and every test read exactly the paths they always did;
//   3. the folder installed with the game, found from the executable's own path so an
//      installed tree keeps working after it is moved, when that folder exists;
//   4. data/ under the working directory all the same: nothing better is there.
#pragma once

#include <string>

class DataFolder {
 public:
  // Which rule chose the folder.
  enum Source { FROM_ENVIRONMENT, WORKING_DIRECTORY, INSTALLED };

  // The folder in force now. Looked up afresh on each call (a few file checks), so the
  // answer follows the environment and the working directory.
  static DataFolder find();
  // The rules above, given ZELBAR_DATA's value (null when unset) and the installed folder.
  static DataFolder choose(const char* fromEnvironment, const std::string& installed);
  // The installed art folder for this executable: the path from the install's bin/ to
  // its data folder, fixed at build time, taken from the folder /proc/self/exe lies in;
  // the configured absolute folder when /proc can't tell. Absolute, normalised.
  static std::string installedFolder();
  // 1 when data/ under the working directory holds at least one of the art's files.
  static int workingDirectoryHoldsArt();

  // The path to open for the game's name "data/NAME": the name itself when the folder
  // is the working directory's data/, else NAME inside this folder. A path that does
  // not start with "data/" comes back unchanged.
  std::string locate(const std::string& gamePath) const;
  // The folder: "data" for the working directory's, else the path as given or found.
  const std::string& path() const { return folder; }
  Source source() const { return from; }

 private:
  DataFolder(Source from, std::string folder);

  Source from;
  std::string folder;
};
