/*
 * Turns a hyperlink field into a target string, sorts that string into a kind and acts on the
 * kind. An anchor inside the document moves the selection, while an external target goes to the
 * prompts object, so FollowHyperlink starts no process itself. The last two functions supply the
 * other half: one builds an argument list, the other runs such a list and waits for the result.
 */
#include "commands/editing/hyperlink_navigation.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "base/format.h"
#include "base/messages.h"
#include "base/utf.h"
#include "model/core/custom_document_model.h"
#include "model/document/piece_table.h"
#include "model/marks/bookmark.h"
#include "model/marks/piece_table_marks.h"
#include "model/story/field.h"
#include "model/story/field_hyperlink_info.h"
#include "model/story/selection.h"
#include "model/story/simple_document_model.h"
#include "view/options/user_prompts.h"

extern char** environ;

namespace qw {

HyperlinkTargetKind ClassifyHyperlinkTarget(std::u16string_view target) {
  if (target.empty() || target.front() == u'-') return HyperlinkTargetKind::Refused;
  // These are the C0 controls and DEL, so a tab or line break anywhere in the target refuses it,
  // whatever its scheme.
  if (std::any_of(target.begin(), target.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; }))
    return HyperlinkTargetKind::Refused;
  if (target.front() == u'#') return HyperlinkTargetKind::InDocument;
  for (std::u16string_view scheme : {u"http://", u"https://", u"mailto:"})
    if (StartsWithIgnoringAsciiCase(target, scheme)) return HyperlinkTargetKind::OpenWithoutAsking;
  return HyperlinkTargetKind::AskFirst;
}

std::u16string GetHyperlinkTarget(const PieceTable& story, const Field& field) {
  const HyperlinkInfo& info = story.GetHyperlinkInfo(field);
  std::u16string target = info.navigate_uri;
  // An anchor with no address gives "#anchor", which is classified as in-document. With an address
  // in front, the address's scheme decides instead.
  if (!info.anchor.empty()) target += u"#" + info.anchor;
  return target;
}

bool FollowHyperlink(IUserPrompts* prompts, PieceTable& story, const Field& field) {
  const std::u16string target = GetHyperlinkTarget(story, field);
  switch (ClassifyHyperlinkTarget(target)) {
    case HyperlinkTargetKind::InDocument: {
      // substr(1) drops the leading '#', which the InDocument kind guarantees is there.
      const Bookmark* bookmark =
          story.Marks().Bookmarks().FindByName(std::u16string_view(target).substr(1));
      if (bookmark == nullptr) return false;
      // Every selection the document model makes (the empty one too) is a full one.
      SimpleDocumentModel& model = story.SimpleModel();
      auto& selection = static_cast<Selection&>(model.Selection());
      DocumentModelUpdateScope update(model);
      // Clearing first leaves one selection item, and equal start and end make it a caret at the
      // bookmark's start.
      selection.ClearMultiSelection();
      selection.SetStart(bookmark->Start());
      selection.SetEnd(bookmark->Start());
      return true;
    }
    case HyperlinkTargetKind::OpenWithoutAsking:
      return prompts != nullptr && prompts->OpenExternalTarget(target);
    case HyperlinkTargetKind::AskFirst:
      if (prompts == nullptr ||
          !prompts->ShowQuestion(Format(Str(StringId::RichEditConfirmOpenHyperlinkTarget), target)))
        return false;
      return prompts->OpenExternalTarget(target);
    case HyperlinkTargetKind::Refused:
      return false;
  }
  return false;
}

std::vector<std::string> DesktopOpenArguments(std::u16string_view target) {
  return {"xdg-open", Utf16ToUtf8(target)};
}

bool StartProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // The pointers borrow the strings' storage, so `arguments` must stay unchanged until the spawn
  // returns. The const_cast is there because posix_spawnp takes char* const[], and the list must
  // end with a null pointer.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp looks the name up on PATH and returns an error number, not -1, so anything but 0
  // is a failure.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // xdg-open hands the target to the desktop's program and ends at once; reaping it here keeps
  // no zombie behind.
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace qw
