/*
 * Starts desktop programs, checks the file name typed for an attachment, makes a temporary folder
 * and builds the text of a draft mail message. These pieces share no state; the one long-lived
 * object is the opener, made on first use and handed out as an interface.
 */
#include "app/desktop_services.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <stdexcept>

#include "base/utf.h"

namespace qw {
namespace {

class ProcessOpener final : public IDesktopOpener {
 public:
  bool Start(const std::string& program, const std::vector<std::string>& arguments) override {
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    return QProcess::startDetached(QString::fromStdString(program), list);
  }
};

}  // namespace

IDesktopOpener& SystemDesktopOpener() {
  static ProcessOpener opener;
  return opener;
}

std::optional<std::u16string> AttachmentFileName(std::u16string_view typed) {
  if (typed.empty() || typed == u"." || typed == u"..") return std::nullopt;
  if (typed.find_first_of(u"/\\") != std::u16string_view::npos) return std::nullopt;
  if (typed.find(u'\0') != std::u16string_view::npos) return std::nullopt;
  std::u16string name(typed);
  constexpr std::u16string_view kExtension = u".docx";
  // Compares the last five characters with the extension, folding ASCII capitals: "Report.DOCX"
  // stays as it is, "Report.doc" becomes "Report.doc.docx". A shorter name skips the loop.
  bool has_extension = name.size() >= kExtension.size();
  for (size_t i = 0; has_extension && i < kExtension.size(); ++i) {
    char16_t c = name[name.size() - kExtension.size() + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    has_extension = c == kExtension[i];
  }
  if (!has_extension) name += kExtension;
  return name;
}

std::filesystem::path MakePrivateTempFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "quobrant-writer-XXXXXX").string();
  // mkdtemp replaces the six X characters in the string's own buffer, so the same string is then
  // the path of the new folder.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("The temporary folder could not be made.");
  }
  return pattern;
}

std::string HtmlDraftMessage(std::string_view html_utf8) {
  std::string message =
      "X-Unsent: 1\r\n"
      "MIME-Version: 1.0\r\n"
      "Content-Type: text/html; charset=UTF-8\r\n"
      "Content-Transfer-Encoding: 8bit\r\n"
      "\r\n";
  // The empty line above ends the headers; without it the HTML would be read as part of them.
  message += html_utf8;
  return message;
}

}  // namespace qw
