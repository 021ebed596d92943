// Calls that cross the API's update brackets, its documents and its edits: content replaced while
// a header or footer update is open, objects made after a replacement inside an update and used
// once it has ended, search results, matches and groups kept across edits, formatting brackets
// ended on the wrong document or twice, selection ranges of another document and hyperlinks over
// spans no position can name. Each must end with what it says and leave both documents usable.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "api/api_errors.h"
#include "api/character_properties.h"
#include "api/hyperlinks.h"
#include "api/native_sub_document.h"
#include "api/paragraph_properties.h"
#include "api/paragraphs.h"
#include "api/search_results.h"
#include "api/sections.h"
#include "api/selections.h"
#include "api_test_support.h"
#include "base/exception.h"
#include "base/regex.h"
#include "base/utf.h"
#include "formats/core/internal_api.h"
#include "model/document/document_model.h"

namespace qw {
namespace {

using testing::ApiDocument;
using testing::Span;
using testing::SpanOf;

// What a call raised, or what it left in the main story.
std::u16string Raised(const std::function<void()>& call) {
  // Only the library's own Exception is turned into text. Anything else, such as a std::bad_cast,
  // passes through and fails the test instead of looking like a refusal.
  try {
    call();
  } catch (const Exception& e) {
    return u"raised: " + e.Message();
  }
  // Cases compare against this wording, so a call that succeeds can be told from one that raised
  // an empty message.
  return u"nothing raised";
}

// Builds the text Raised gives for the same message, so the two can be compared directly.
std::u16string Message(std::u16string_view message) {
  return u"raised: " + std::u16string(message);
}

// What one case works on. A new one is built for each case, so nothing carries over between them.
// The steps of a case are separate functions that capture nothing, and what an opening step must
// hand to its closing step is kept here.
struct Documents {
  ApiDocument doc{u"beta"};
  ApiDocument other{u"other"};
  IRichEditDocument& Api() const { return doc.Api(); }
  SectionPtr Section() const { return Api().Sections()->GetItem(0); }
  // A section or a bracket's properties kept from a case's opening step to its closing one.
  SectionPtr held;
  std::shared_ptr<IRichEditCharacterProperties> characters;
};

std::u16string Digits(int32_t value) { return Utf8ToUtf16(std::to_string(value)); }

// Writes a range as start+length: a range of two characters from position 3 gives "3+2".
std::u16string Spanned(const DocumentRangePtr& range) {
  const Span span = SpanOf(range);
  return Digits(span.start) + u"+" + Digits(span.length);
}

// One row of the case table. `act` does the work and tells the outcome as text, and the case
// passes when that text equals `expected`. A helper that finds something wrong on the way returns
// a sentence no case expects, so the failure says what happened.
struct Case {
  const char* name;
  // Answers what the case shows: a message, or the story's text.
  std::function<std::u16string(Documents&)> act;
  std::u16string expected;
};

// A header or footer update holds an edit of its story when the content is replaced.
std::u16string ReplacedInsideHeaderEdit(Documents& d, bool footer,
                                        const std::function<void(IRichEditDocument&)>& replace) {
  // The section is fetched before the replacement, and the same object closes the update
  // afterwards. It must still be able to close what it opened although its content is gone.
  const SectionPtr section = d.Section();
  const auto story = footer ? section->BeginUpdateFooter() : section->BeginUpdateHeader();
  story->AppendText(u"head");
  // Runs with the header or footer update still open and an edit already made in that story.
  replace(d.Api());
  if (footer)
    section->EndUpdateFooter();
  else
    section->EndUpdateHeader();
  // The story went with the content: its object says so.
  const std::u16string refused = Raised([&] { story->AppendText(u"more"); });
  // Checked after the update has ended. Succeeding, or failing with another message, is reported
  // in place of the text and so fails the case.
  if (refused != Message(kNotValidMessage)) return u"the old story answered: " + refused;
  return d.doc.Text();
}

// The content is replaced inside the brackets `open` opened and objects are made after it; once
// `close` has closed the brackets, those objects stand on the new content while a range made
// before the replacement is refused. Answers what the new objects read and did, and the text.
std::u16string MadeAfterAReplacement(Documents& d, const std::function<void(Documents&)>& open,
                                     const std::function<void(IRichEditDocument&)>& replace,
                                     const std::function<void(Documents&)>& close) {
  IRichEditDocument& api = d.Api();
  // Belongs to the content that is about to go. It is used again after the close and must be
  // refused then.
  const DocumentRangePtr before = api.CreateRange(0, 2);
  open(d);
  replace(api);
  // The range, position, paragraphs, search and section are all taken from the new content before
  // `close` runs. Ending the update must not invalidate them along with the objects of the old
  // content.
  const DocumentRangePtr range = api.CreateRange(0, 2);
  const DocumentPositionPtr position = api.CreatePosition(1);
  const auto paragraphs = api.Paragraphs();
  const auto search = api.StartSearch(u"e", {}, RichEditSearchDirection::Forward);
  const SectionPtr section = api.Sections()->GetItem(0);
  close(d);
  // Checked before anything else is done, so a lock found here can only come from the brackets and
  // not from the header update further down.
  if (d.doc.Model().IsUpdateLocked()) return u"an update was left open";
  const std::u16string refused = Raised([&] { api.GetText(before); });
  if (refused != Message(kNotValidMessage)) return u"the range from before answered: " + refused;
  std::u16string out;
  const std::u16string used = Raised([&] {
    // The range is read before the insertion, so it gives the first two characters, "ne".
    out = api.GetText(range);
    // Position 1 puts the plus sign between "n" and "e": "new" becomes "n+ew".
    api.InsertText(position, u"+");
    out += u" " + Digits(paragraphs->Count());
    // The search was started before the plus sign went in, so its range has to follow that edit.
    // The first "e" it finds becomes "E", giving "n+Ew".
    if (search->FindNext()) search->Replace(u"E");
    // The section made inside the update must open a header on the new document. The header is
    // read after its update has ended, which has to work as well.
    const auto header = section->BeginUpdateHeader();
    header->AppendText(u"head");
    section->EndUpdateHeader();
    out += u" " + header->GetText(header->CreateRange(0, 4));
  });
  // If a step raised, the output up to that point is kept in front of the message, which shows how
  // far the sequence got.
  if (used != u"nothing raised") return out + u" " + used;
  return out + u" " + d.doc.Text();
}

// The main story's text with its bold characters in capitals.
std::u16string BoldInCapitals(Documents& d) {
  std::u16string text = d.doc.Text();
  for (size_t i = 0; i < text.size(); ++i) {
    // Each character gets a bracket of its own, because a bracket over several could give only one
    // answer for all of them. Nothing is set in it, so ending it leaves the formatting alone; the
    // ending is still needed to close the update.
    const auto properties = d.Api().BeginUpdateCharacters(static_cast<int32_t>(i), 1);
    // Bold may have no value and then counts as not bold. Only the copied text is changed, not the
    // document.
    if (properties->Bold().value_or(false)) text[i] = static_cast<char16_t>(std::toupper(text[i]));
    d.Api().EndUpdateCharacters(properties);
  }
  return text;
}

// A bold bracket over `start`+`length` of `text`, with `edit` made inside it; what its end raised
// and which characters it made bold.
std::u16string BoldAcrossAnEdit(Documents& d, std::u16string_view text, int32_t start,
                                int32_t length,
                                const std::function<void(IRichEditDocument&)>& edit) {
  // Puts the text in place before the bracket opens, so `start` and `length` count characters of
  // `text` as given.
  d.Api().SetText(text);
  const auto properties = d.Api().BeginUpdateCharacters(start, length);
  // The value waits in the properties object until the bracket ends, so where it lands is decided
  // after `edit` has moved or removed the text.
  properties->SetBold(true);
  edit(d.Api());
  // Read only once the bracket has ended: the operands of one + come in no set order, and GCC
  // reads the right one first.
  const std::u16string ended = Raised([&] { d.Api().EndUpdateCharacters(properties); });
  return ended + u" " + BoldInCapitals(d);
}

// A centring bracket over the paragraphs of `start`+`length`, with `edit` made inside it; what its
// end raised and the alignment of each paragraph (L left, C centred, other O).
std::u16string CentredAcrossAnEdit(Documents& d, std::u16string_view text, int32_t start,
                                   int32_t length,
                                   const std::function<void(IRichEditDocument&)>& edit) {
  d.Api().SetText(text);
  // The bracket takes whole paragraphs: a range of one character is enough to name the paragraph
  // it lies in.
  const auto properties = d.Api().BeginUpdateParagraphs(d.Api().CreateRange(start, length));
  properties->SetAlignment(ParagraphAlignment::Center);
  edit(d.Api());
  // Only one call stands in this expression, so the bracket has ended before the alignments are
  // read below.
  std::u16string out = Raised([&] { d.Api().EndUpdateParagraphs(properties); }) + u" ";
  const auto paragraphs = d.Api().Paragraphs();
  for (int32_t i = 0; i < paragraphs->Count(); ++i) {
    const ParagraphAlignment alignment = paragraphs->GetItem(i)->Alignment();
    out += alignment == ParagraphAlignment::Left     ? u'L'
           : alignment == ParagraphAlignment::Center ? u'C'
                                                     : u'O';
  }
  return out;
}

void DeleteFirst(IRichEditDocument& api, int32_t length) { api.Delete(api.CreateRange(0, length)); }

void BeginModelUpdate(Documents& d) { d.Api().BeginUpdate(); }
void EndModelUpdate(Documents& d) { d.Api().EndUpdate(); }
void SetPlainText(IRichEditDocument& api) { api.SetText(u"new\nrow"); }
// What each replacement case must show for the text "new" and "row" in two paragraphs: "ne" read
// from the range, 2 paragraphs, "head" from the header, and then the main text after the insertion
// and the search's replacement. A line break put in as \n reads back as \r.
const std::u16string kMadeAfter = u"ne 2 head n+Ew\rrow";

// The rows are independent of one another, so cases can be added, removed or reordered freely. The
// name is printed when a case fails, so it should say what the case does.
const Case kCases[] = {
    // Objects made after the content was replaced inside an update outlive the update's end.
    {"plain text set inside an update",
     [](Documents& d) {
       // The plain form: one update is opened, the text is set, the objects are made, and the
       // update ends.
       return MadeAfterAReplacement(d, BeginModelUpdate, SetPlainText, EndModelUpdate);
     },
     kMadeAfter},
    {"RTF set inside an update",
     [](Documents& d) {
       // In RTF, \par ends the paragraph and the space after it only closes the control word. The
       // text is therefore the same two paragraphs as in the plain text case, without a leading
       // space in "row".
       return MadeAfterAReplacement(
           d, BeginModelUpdate,
           [](IRichEditDocument& api) { api.SetRtfText(u"{\\rtf1\\ansi new\\par row}"); },
           EndModelUpdate);
     },
     kMadeAfter},
    {"a new document made and filled inside an update",
     [](Documents& d) {
       return MadeAfterAReplacement(
           d, BeginModelUpdate,
           [](IRichEditDocument& api) {
             // The replacement leaves an empty document and the text comes in by a separate edit,
             // so the objects are made on content that changed once more after it was replaced.
             api.CreateNewDocument();
             api.AppendText(u"new\nrow");
           },
           EndModelUpdate);
     },
     kMadeAfter},
    {"plain text set through the content interface inside an update",
     [](Documents& d) {
       return MadeAfterAReplacement(
           d, BeginModelUpdate,
           [](IRichEditDocument& api) {
             // Reaches the content below the document interface, so the replacement must be
             // noticed there too and not just in the interface's own SetText. The reference cast
             // throws if the document is another type.
             dynamic_cast<NativeSubDocument&>(api).GetInternalAPI().SetText(u"new\nrow");
           },
           EndModelUpdate);
     },
     kMadeAfter},
    {"plain text set inside nested updates",
     [](Documents& d) {
       return MadeAfterAReplacement(
           d,
           [](Documents& d) {
             // With two updates open the first EndUpdate only lowers the depth; the document is
             // unlocked by the second. The objects must outlive both.
             d.Api().BeginUpdate();
             d.Api().BeginUpdate();
           },
           SetPlainText,
           [](Documents& d) {
             d.Api().EndUpdate();
             d.Api().EndUpdate();
           });
     },
     kMadeAfter},
    {"plain text set in an inner update ended before the objects are made",
     [](Documents& d) {
       return MadeAfterAReplacement(
           d,
           [](Documents& d) {
             d.Api().BeginUpdate();
             d.Api().BeginUpdate();
           },
           [](IRichEditDocument& api) {
             // The inner update ends right after the replacement, so the objects are made with one
             // update still open. The closing step therefore ends one update, not two.
             SetPlainText(api);
             api.EndUpdate();
           },
           EndModelUpdate);
     },
     kMadeAfter},
    {"plain text set twice inside an update",
     [](Documents& d) {
       return MadeAfterAReplacement(
           d, BeginModelUpdate,
           [](IRichEditDocument& api) {
             // The second replacement also discards the content of the first. The expected text
             // has nothing of "first" left.
             api.SetText(u"first");
             SetPlainText(api);
           },
           EndModelUpdate);
     },
     kMadeAfter},
    {"plain text set inside a header update",
     [](Documents& d) {
       return MadeAfterAReplacement(
           d,
           [](Documents& d) {
             d.held = d.Section();
             // The update is held by a header of the old content, not by the document, when the
             // main text is replaced. The section is kept because the closing step has to go
             // through it.
             d.held->BeginUpdateHeader()->AppendText(u"old");
           },
           SetPlainText, [](Documents& d) { d.held->EndUpdateHeader(); });
     },
     kMadeAfter},
    {"a new document made and filled inside a footer update",
     [](Documents& d) {
       return MadeAfterAReplacement(
           d,
           [](Documents& d) {
             d.held = d.Section();
             // The footer is opened but not written to, unlike the header in the case before.
             d.held->BeginUpdateFooter();
           },
           [](IRichEditDocument& api) {
             api.CreateNewDocument();
             api.AppendText(u"new\nrow");
           },
           [](Documents& d) { d.held->EndUpdateFooter(); });
     },
     kMadeAfter},
    {"RTF set inside a character formatting bracket",
     [](Documents& d) {
       return MadeAfterAReplacement(
           d, [](Documents& d) { d.characters = d.Api().BeginUpdateCharacters(0, 2); },
           [](IRichEditDocument& api) { api.SetRtfText(u"{\\rtf1\\ansi new\\par row}"); },
           // Ends the bracket's update and refuses to write to content that is gone.
           [](Documents& d) { Raised([&] { d.Api().EndUpdateCharacters(d.characters); }); });
     },
     kMadeAfter},

    {"plain text set while a header edit is open",
     [](Documents& d) {
       // `false` selects the header and `true` the footer.
       return ReplacedInsideHeaderEdit(d, false,
                                       [](IRichEditDocument& api) { api.SetText(u"new"); });
     },
     u"new"},
    {"RTF set while a header edit is open",
     [](Documents& d) {
       return ReplacedInsideHeaderEdit(d, false, [](IRichEditDocument& api) {
         // The new content brings a header of its own. The old header object must still be refused
         // and not pass over to the new one.
         api.SetRtfText(u"{\\rtf1\\ansi {\\header H\\par}rtf\\par}");
       });
     },
     u"rtf"},
    {"a new document made while a footer edit is open",
     [](Documents& d) {
       return ReplacedInsideHeaderEdit(d, true,
                                       [](IRichEditDocument& api) { api.CreateNewDocument(); });
     },
     u""},
    {"plain text set while a footer edit is open",
     [](Documents& d) {
       return ReplacedInsideHeaderEdit(d, true, [](IRichEditDocument& api) { api.SetText(u"f"); });
     },
     u"f"},

    // Search results keep live positions.
    {"a forward search's range follows text put in before it",
     [](Documents& d) {
       // The search covers "beta" as it stood when it was started. After ten characters are put in
       // front, its range is 10 to 14, so the inserted letters are skipped and the "a" at 13 is
       // replaced.
       const auto search = d.Api().StartSearch(u"a", {}, RichEditSearchDirection::Forward);
       d.Api().InsertText(d.Api().CreatePosition(0), u"aaaaaaaaaa");
       if (!search->FindNext()) return std::u16string(u"nothing found");
       search->Replace(u"X");
       return d.doc.Text();
     },
     u"aaaaaaaaaabetX"},
    {"a backward search's range follows text put in before it",
     [](Documents& d) {
       const auto search = d.Api().StartSearch(u"a", {}, RichEditSearchDirection::Backward);
       d.Api().InsertText(d.Api().CreatePosition(0), u"aaaaaaaaaa");
       int32_t found = 0;
       // Searching backwards, the loop must stop at the start of the moved range. One hit means
       // that none of the ten inserted letters was reached.
       while (search->FindNext()) {
         search->Replace(u"X");
         ++found;
       }
       return d.doc.Text() + u" " + Utf8ToUtf16(std::to_string(found));
     },
     u"aaaaaaaaaabetX 1"},
    {"the current match follows text put in before it",
     [](Documents& d) {
       const auto search = d.Api().StartSearch(u"t", {}, RichEditSearchDirection::Forward);
       if (!search->FindNext()) return std::u16string(u"nothing found");
       // The match "t" stood at 2 and moves to 4. Replacing at the old position would hit the "b"
       // of "ttbeta" instead.
       d.Api().InsertText(d.Api().CreatePosition(0), u"tt");
       search->Replace(u"T");
       const DocumentRangePtr current = search->CurrentResult();
       return d.doc.Text() + u" " + Utf8ToUtf16(std::to_string(current->Start()->ToInt()));
     },
     u"ttbeTa 4"},
    {"a match whose text was deleted replaces nothing",
     [](Documents& d) {
       const auto search = d.Api().StartSearch(u"et", {}, RichEditSearchDirection::Forward);
       if (!search->FindNext()) return std::u16string(u"nothing found");
       d.Api().Delete(d.Api().CreateRange(0, 4));
       // The match has shrunk to nothing. Replace must leave the document empty rather than insert
       // "X" at the spot.
       search->Replace(u"X");
       d.Api().InsertText(d.Api().CreatePosition(0), u"beta");
       // The new "beta" contains "et" again, but the search's own range went with the old text, so
       // nothing more is found.
       return d.doc.Text() + (search->FindNext() ? u" found" : u" done");
     },
     u"beta done"},
    {"a regular-expression search follows text put in before it",
     [](Documents& d) {
       // The same edit as in the plain forward search, here with a pattern, which must have its
       // range moved in the same way.
       const auto search = d.Api().StartSearch(std::make_shared<Regex>(u"a"));
       d.Api().InsertText(d.Api().CreatePosition(0), u"aaaaaaaaaa");
       if (!search->FindNext()) return std::u16string(u"nothing found");
       search->Replace(u"X");
       return d.doc.Text();
     },
     u"aaaaaaaaaabetX"},

    // A regular-expression match and its groups follow the edits as the result does.
    {"a match and its groups follow text put in before them",
     [](Documents& d) {
       const auto search = d.Api().StartSearch(std::make_shared<Regex>(u"(e)(t)"));
       if (!search->FindNext()) return std::u16string(u"nothing found");
       const auto match = search->Match();
       // This group is taken before the insertion and the first one after it, so both ways of
       // getting a group are covered.
       const auto second = match->Groups()->GetItem(2);
       d.Api().InsertText(d.Api().CreatePosition(0), u"xx");
       // A group taken after the edit stands where its text now stands too.
       const auto first = match->Groups()->GetItem(1);
       // In "beta" the match is 1+2 with groups at 1 and 2. Two inserted characters move them to
       // 3+2, 3+1 and 4+1, and the current result agrees with the match.
       return Digits(match->Position()) + u" " + Spanned(match->Range()) + u" " +
              Digits(first->Position()) + u" " + Spanned(first->Range()) + u" " +
              Digits(second->Position()) + u" " + Spanned(second->Range()) + u" " +
              Spanned(search->CurrentResult());
     },
     u"3 3+2 3 3+1 4 4+1 3+2"},
    {"a match whose text was deleted stands where the text was",
     [](Documents& d) {
       const auto search = d.Api().StartSearch(std::make_shared<Regex>(u"t(a)"));
       if (!search->FindNext()) return std::u16string(u"nothing found");
       const auto match = search->Match();
       const auto group = match->Groups()->GetItem(1);
       // Deletes "eta" and leaves "b". The match at 2 and its group at 3 both close up to position
       // 1 with length 0.
       d.Api().Delete(d.Api().CreateRange(1, 3));
       return Digits(match->Position()) + u" " + Spanned(match->Range()) + u" " +
              Digits(group->Position()) + u" " + Spanned(group->Range());
     },
     u"1 1+0 1 1+0"},
    {"a match kept from before the content was replaced",
     [](Documents& d) {
       const auto search = d.Api().StartSearch(std::make_shared<Regex>(u"(e)t"));
       if (!search->FindNext()) return std::u16string(u"nothing found");
       const auto match = search->Match();
       d.Api().SetText(u"new");
       // Where it was last seen; its story is not read again.
       const auto group = match->Groups()->GetItem(1);
       // Positions can still be told as plain numbers, 1 for both since the group begins the
       // match. A range would have to stand in the story that is gone, so asking for it raises.
       return Digits(match->Position()) + u" " + Digits(group->Position()) + u" " +
              Raised([&] { group->Range(); });
     },
     u"1 1 " + Message(kNotValidMessage)},

    // The formatting brackets end where they began, once.
    {"character properties ended on another document",
     [](Documents& d) {
       const auto properties = d.other.Api().BeginUpdateCharacters(0, 2);
       properties->SetBold(true);
       // The refusal must leave the bracket open, because its own document has to end it
       // afterwards. If that failed, the lock check after the case would find the other document
       // still locked.
       const std::u16string refused = Raised([&] { d.Api().EndUpdateCharacters(properties); });
       // Their own document still takes them, and closes its update.
       d.other.Api().EndUpdateCharacters(properties);
       return refused;
     },
     Message(kOtherDocumentMessage)},
    {"character properties ended twice",
     [](Documents& d) {
       const auto properties = d.Api().BeginUpdateCharacters(0, 2);
       d.Api().EndUpdateCharacters(properties);
       // An update opened by the caller makes a wrong second end visible: closing an update for a
       // bracket that had already ended would take this one away.
       d.Api().BeginUpdate();
       const std::u16string refused = Raised([&] { d.Api().EndUpdateCharacters(properties); });
       // The caller's own update is still open.
       const bool open = d.doc.Model().IsUpdateLocked();
       d.Api().EndUpdate();
       return refused + (open ? u"" : u" (the caller's update was closed)");
     },
     Message(kBracketEndedMessage)},
    {"paragraph properties ended on another document",
     [](Documents& d) {
       const auto properties = d.other.Api().BeginUpdateParagraphs(d.other.Api().Range());
       // Paragraph brackets follow the same rule as character brackets: refused elsewhere, then
       // still accepted by their own document.
       const std::u16string refused = Raised([&] { d.Api().EndUpdateParagraphs(properties); });
       d.other.Api().EndUpdateParagraphs(properties);
       return refused;
     },
     Message(kOtherDocumentMessage)},
    {"paragraph properties ended twice",
     [](Documents& d) {
       const auto properties = d.Api().BeginUpdateParagraphs(d.Api().Range());
       d.Api().EndUpdateParagraphs(properties);
       return Raised([&] { d.Api().EndUpdateParagraphs(properties); });
     },
     Message(kBracketEndedMessage)},
    {"character properties ended through another object over the same header",
     [](Documents& d) {
       const SectionPtr section = d.Section();
       const auto first = section->BeginUpdateHeader();
       first->AppendText(u"head");
       const auto properties = first->BeginUpdateCharacters(0, 4);
       properties->SetItalic(true);
       // Gives a second object over the same header story. A bracket belongs to the story and not
       // to the object that began it, so either may end it.
       const auto second = section->BeginUpdateHeader();
       const std::u16string ended = Raised([&] { second->EndUpdateCharacters(properties); });
       // The header was opened twice, so it is closed twice.
       section->EndUpdateHeader();
       section->EndUpdateHeader();
       // Reads the four characters back through a new bracket that sets nothing, to see that the
       // italic reached the text.
       const auto check = second->BeginUpdateCharacters(0, 4);
       const bool italic = check->Italic().value_or(false);
       second->EndUpdateCharacters(check);
       return ended + (italic ? u", written" : u", not written");
     },
     u"nothing raised, written"},
    {"character properties ended after the content was replaced",
     [](Documents& d) {
       const auto properties = d.Api().BeginUpdateCharacters(0, 2);
       properties->SetBold(true);
       d.Api().SetText(u"new");
       // The update is closed, and nothing is written to the new content.
       const std::u16string refused = Raised([&] { d.Api().EndUpdateCharacters(properties); });
       // Covers all three characters of "new". Bold found here would mean the old bracket had
       // written to text it was never opened for.
       const auto check = d.Api().BeginUpdateCharacters(0, 3);
       const bool bold = check->Bold().value_or(false);
       d.Api().EndUpdateCharacters(check);
       return refused + (bold ? u", written" : u"");
     },
     Message(kNotValidMessage)},
    {"character properties of a header ended after the content was replaced",
     [](Documents& d) {
       const SectionPtr section = d.Section();
       const auto header = section->BeginUpdateHeader();
       header->AppendText(u"head");
       const auto properties = header->BeginUpdateCharacters(0, 4);
       d.Api().SetText(u"new");
       // The bracket's story went with the content, so its end is refused. The header update
       // around it is a separate one and still has to be closed below.
       const std::u16string refused = Raised([&] { header->EndUpdateCharacters(properties); });
       section->EndUpdateHeader();
       return refused;
     },
     Message(kNotValidMessage)},

    // A formatting bracket writes where its span went through the edits made inside it.
    {"characters whose span lies past the end once the text before it is deleted",
     [](Documents& d) {
       // The span is the "a" at 3. With "bet" deleted the text is only one character long, so the
       // old start lies past its end; the span has moved to 0 and makes that "a" bold.
       return BoldAcrossAnEdit(d, u"beta", 3, 1,
                               [](IRichEditDocument& api) { DeleteFirst(api, 3); });
     },
     u"nothing raised A"},
    {"characters moved on by text inserted before them",
     [](Documents& d) {
       // Text inserted exactly at the span's start goes before it, not into it: 0+2 becomes 2+2,
       // and "xy" stays plain.
       return BoldAcrossAnEdit(d, u"beta", 0, 2, [](IRichEditDocument& api) {
         api.InsertText(api.CreatePosition(0), u"xy");
       });
     },
     u"nothing raised xyBEta"},
    {"characters cut short by a deletion over their end",
     [](Documents& d) {
       // The span is "bcde" and "def" is deleted, so two characters, "bc", are left of it.
       return BoldAcrossAnEdit(d, u"abcdef", 1, 4,
                               [](IRichEditDocument& api) { api.Delete(api.CreateRange(3, 3)); });
     },
     u"nothing raised aBC"},
    {"characters all deleted inside their bracket",
     [](Documents& d) {
       // With nothing left of the span the bracket ends quietly. The expected text ends in a space
       // because the document read after it is empty.
       return BoldAcrossAnEdit(d, u"beta", 1, 2,
                               [](IRichEditDocument& api) { DeleteFirst(api, 4); });
     },
     u"nothing raised "},
    {"paragraphs past the end once the paragraphs before them are deleted",
     [](Documents& d) {
       // "ab" and its mark take positions 0 to 2, so 3 is the start of the second paragraph. Once
       // the first is deleted, the second is the only one left and gets centred.
       return CentredAcrossAnEdit(d, u"ab\ncd", 3, 1,
                                  [](IRichEditDocument& api) { DeleteFirst(api, 3); });
     },
     u"nothing raised C"},
    {"paragraphs moved on by a paragraph inserted before them",
     [](Documents& d) {
       // The new paragraph goes in front of the span, so the old first paragraph, now the second
       // of three, is the one centred.
       return CentredAcrossAnEdit(d, u"ab\ncd", 0, 1, [](IRichEditDocument& api) {
         api.InsertText(api.CreatePosition(0), u"new\n");
       });
     },
     u"nothing raised LCL"},
    {"paragraphs kept apart from text inserted after their last mark",
     [](Documents& d) {
       // Position 3 is directly after the first paragraph's mark, where the span ends. The "x"
       // joins the second paragraph, which must not be centred along with the first.
       return CentredAcrossAnEdit(d, u"ab\ncd", 0, 1, [](IRichEditDocument& api) {
         api.InsertText(api.CreatePosition(3), u"x");
       });
     },
     u"nothing raised CL"},
    {"paragraphs all deleted inside their bracket",
     [](Documents& d) {
       // The bracket's whole paragraph is deleted. The one that takes its place at position 0
       // keeps its left alignment.
       return CentredAcrossAnEdit(d, u"ab\ncd", 0, 1,
                                  [](IRichEditDocument& api) { DeleteFirst(api, 3); });
     },
     u"nothing raised L"},

    // Selections take the ranges of the story being edited only.
    {"a selection range of another document added",
     [](Documents& d) {
       return Raised([&] { d.Api().Selections()->Add(d.other.Api().CreateRange(0, 2)); });
     },
     Message(kOtherDocumentMessage)},
    {"a selection range of another document unselected",
     [](Documents& d) {
       // A selection of three characters. The foreign range 1+1 would lie inside it by number, so
       // taking it by its positions alone would change the length checked below.
       d.Api().Selections()->Add(d.Api().CreateRange(0, 3));
       const std::u16string refused =
           Raised([&] { d.Api().Selections()->Unselect(d.other.Api().CreateRange(1, 1)); });
       const DocumentRangePtr kept = d.Api().Selections()->GetItem(0);
       return refused + u" " + Utf8ToUtf16(std::to_string(kept->Length()));
     },
     Message(kOtherDocumentMessage) + u" 3"},
    {"a selection range of a header added while the main story is edited",
     [](Documents& d) {
       const SectionPtr section = d.Section();
       const auto header = section->BeginUpdateHeader();
       header->AppendText(u"head");
       // The header update ends first, so the main story is the one being edited. The range is
       // then refused although it comes from the same document, since it lies in another story.
       section->EndUpdateHeader();
       return Raised([&] { d.Api().Selections()->Add(header->CreateRange(0, 2)); });
     },
     Message(kOtherDocumentMessage)},
    {"a selection range made before the content was replaced",
     [](Documents& d) {
       // Taken from the same story object's earlier content, so the message is that the range is
       // no longer valid, not that it is another document's.
       const DocumentRangePtr old = d.Api().CreateRange(0, 2);
       d.Api().SetText(u"new");
       return Raised([&] { d.Api().Selections()->Add(old); });
     },
     Message(kNotValidMessage)},

    // Hyperlinks over spans outside the story.
    {"a hyperlink whose end overflows",
     [](Documents& d) {
       // INT32_MAX + 3 does not fit in 32 bits, so the sum must not be formed unchecked. The
       // length is the value named in the refusal.
       return Raised(
           [&] { d.Api().Hyperlinks()->CreateHyperlink(d.Api().CreatePosition(INT32_MAX), 3); });
     },
     u"raised: '3' is not a valid value for 'length'"},
    {"a hyperlink that starts before the story",
     [](Documents& d) {
       // The end, -2 + 3 = 1, would lie within the story, so it is the start that has to be
       // checked.
       return Raised([&] { d.Api().Hyperlinks()->CreateHyperlink(d.Api().CreatePosition(-2), 3); });
     },
     u"raised: '-2' is not a valid value for 'start'"},
    {"a hyperlink running back past the story's start",
     [](Documents& d) {
       // A negative length runs backwards from the position: 1 - 3 = -2 becomes the start, and the
       // message names that value, not the one passed in.
       return Raised([&] { d.Api().Hyperlinks()->CreateHyperlink(d.Api().CreatePosition(1), -3); });
     },
     u"raised: '-2' is not a valid value for 'start'"},
};

TEST(DocumentApiUpdateBrackets, CallsAcrossBracketsDocumentsAndEditsEndSound) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Built anew on each pass, so an update left open by one case cannot make a later one fail.
    Documents d;
    // Compared as UTF-8 so that a failure prints readable text.
    EXPECT_EQ(Utf16ToUtf8(c.act(d)), Utf16ToUtf8(c.expected));
    for (const ApiDocument* doc : {&d.doc, &d.other}) {
      // Both documents are checked whatever the case did, so a bracket opened on the second one
      // and left open is found as well.
      EXPECT_FALSE(doc->Model().IsUpdateLocked());
      EXPECT_NO_THROW(doc->Story().CheckInvariants());
      // Both documents still take edits.
      EXPECT_NO_THROW(doc->Api().AppendText(u"!"));
    }
  }
}

}  // namespace
}  // namespace qw
