// What the window hands to the desktop: addresses, files and new mail messages opened by the
// desktop's own programs (xdg-open, xdg-email), always as an argument vector and never through a
// shell, so no text of a document or a setting can become a command.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qw {

class IDesktopOpener {
 public:
  virtual ~IDesktopOpener() = default;
  // Starts `program` with `arguments` and does not wait; false when it could not be started.
  virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// QProcess::startDetached.
IDesktopOpener& SystemDesktopOpener();

// The attachment's file name from what the user typed: ".docx" appended unless the name already
// ends with it in any letter case. Nothing for an empty name, ".", "..", or one that holds a path
// separator or a NUL, so a typed name never reaches outside the folder it is written into.
std::optional<std::u16string> AttachmentFileName(std::u16string_view typed);

// A new folder only the user may enter (mkdtemp under the system's temporary folder); raises
// when it cannot be made.
std::filesystem::path MakePrivateTempFolder();

// A draft message with the HTML as its body, for the mail program to open: marked unsent, UTF-8.
std::string HtmlDraftMessage(std::string_view html_utf8);

}  // namespace qw
