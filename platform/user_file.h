// UserFile: one small file of the player's own (best score, settings) kept under the
// XDG base folders, $XDG_DATA_HOME/zelbar/ or $XDG_CONFIG_HOME/zelbar/. A write never
// loses what was there before: the new text goes to a new file beside the old one,
// which is flushed to the disk and then renamed over it, so a crash or a full disk
// leaves either the old file or the new one, whole. The new file of a write cut short
// (the game killed) is left behind, and removed by a later write once stale.
#pragma once

#include <functional>
#include <string>

class UserFile {
 public:
  // Which base folder: data ($XDG_DATA_HOME, default ~/.local/share) or configuration
  // ($XDG_CONFIG_HOME, default ~/.config).
  enum Kind { DATA, CONFIG };

  // The file `name` in the kind's zelbar folder, from the environment as it is now.
  static UserFile locate(Kind kind, const std::string& name);
  // The base folder for `kind` given the XDG variable's value and $HOME (either may be
  // null): the variable when it is an absolute path (the XDG rule: a relative one is
  // ignored), else the default under home; "" when neither can be had.
  static std::string baseFolder(Kind kind, const char* xdgValue, const char* home);

  explicit UserFile(std::string path);

  // Reads the whole file into *text. 1: read; 0: the file does not exist (text empty);
  // -1: it exists but can't be read (not a regular file, no permission, an I/O error),
  // with the reason in *error.
  int read(std::string* text, std::string* error) const;
  // Replaces the file's content with text, creating its folders as needed (mode 0700,
  // as the XDG rules ask). On failure returns false with the reason in *error; the old
  // file is then untouched and no temporary file is left. First removes the temporary
  // files (".NAME.new-XXXXXX") of this file's earlier writes that were cut short: those
  // older than a minute that no write, of this game or another, still holds locked.
  bool write(const std::string& text, std::string* error) const;

  // A player's file read for `what` ("Settings"): hands its text to parse. "" when it
  // was read and parse took it, or there is none; else one line for the player,
  // "<what>: <reason> (<fallback>)", or for text parse refused "<what>: <path> is broken
  // (<fallback>; it will be replaced)".
  std::string load(const char* what, const char* fallback,
                   const std::function<bool(const std::string&)>& parse) const;
  // write(text), with a failure as the line "<what>: <reason>"; "" on success.
  std::string save(const char* what, const std::string& text) const;

  // The file's path; "" when no base folder could be had (every read then reports 0
  // and every write fails).
  const std::string& path() const { return where; }

 private:
  std::string where;
};
