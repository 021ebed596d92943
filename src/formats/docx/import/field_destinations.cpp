/*
 * Turns simple fields, field characters, hyperlinks, bookmarks and range permissions into calls on
 * the importer. An element that holds runs gets a destination: it opens the field when the element
 * opens, its handler table reads the children as the field's result, and the field ends when the
 * element closes. Field characters and marks are handled on the spot and return no destination.
 * The two halves of a bookmark or permission meet by id in the mark collection of the story, and
 * the importer makes model marks of them when the story is finished.
 */
#include "formats/docx/import/field_destinations.h"

#include <memory>
#include <string>

#include "base/utf.h"
#include "formats/docx/import/body_destinations.h"
#include "formats/docx/import/importer.h"
#include "formats/import/import_records.h"
#include "model/core/custom_document_model.h"
#include "model/story/field_hyperlink_info.h"
#include "platform/xml/xml_reader.h"

namespace qw::docx {

namespace {

// "  ab " has its first other character at 2 and its last at 3, so 3 - 2 + 1 = 2 characters stay;
// a text of blanks alone gives an empty string, which the mark handlers treat as no id.
std::string Trimmed(std::string text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The runs and the rest a field result or a hyperlink holds.
const ElementHandlerTable& FieldContentTable() {
  // Built on the first call and shared from then on. Since it lists fldSimple and hyperlink again,
  // fields nest to whatever depth the file has.
  static const ElementHandlerTable kTable({
      {"r", Make<RunDestination>},
      {"fldSimple", OnFieldSimple},
      {"hyperlink", OnHyperlink},
      {"bookmarkStart", OnBookmarkStart},
      {"bookmarkEnd", OnBookmarkEnd},
      {"permStart", OnRangePermissionStart},
      {"permEnd", OnRangePermissionEnd},
      {"ins", OnInsertedContent},
      {"del", OnDeletedContent},
      {"smartTag", Make<ParagraphContentDestination>},
      {"sdt", Make<StructuredDocumentDestination>},
      {"customXml", Make<CustomXmlDestination>},
  });
  return kTable;
}

// A field result or a hyperlink: its runs, and the field ended with the element once begun.
class FieldContentDestination : public ElementDestination {
 public:
  using ElementDestination::ElementDestination;
  void ProcessElementClose(XmlReader&) override {
    // Still false when the open handler returned early. EndField closes the innermost open field,
    // so calling it here without a field of one's own would end one that surrounds this element.
    if (!begun_) return;
    // The end mark stands in no run of the file: it takes none's formatting.
    GetImporter().ResetRunFormatting();
    GetImporter().EndField();
  }

 protected:
  const ElementHandlerTable& GetElementHandlerTable() const override { return FieldContentTable(); }
  void SetBegun() { begun_ = true; }

 private:
  bool begun_ = false;
};

class FieldSimpleDestination final : public FieldContentDestination {
 public:
  using FieldContentDestination::FieldContentDestination;
  void ProcessElementOpen(XmlReader& reader) override {
    Importer& importer = GetImporter();
    const std::string instruction = importer.ReadAttribute(reader, "instr").value_or("");
    // Without an instruction the runs are plain content.
    if (instruction.empty()) return;
    // The marks and the code stand in no run of the file: they take none's formatting.
    importer.ResetRunFormatting();
    // Begin, code, separator, in this order: the separator closes the code, so the runs read after
    // it land in the result.
    importer.BeginField(false);
    importer.InsertText(Utf8ToUtf16(instruction));
    importer.SeparateField();
    SetBegun();
  }
};

class HyperlinkDestination final : public FieldContentDestination {
 public:
  using FieldContentDestination::FieldContentDestination;
  void ProcessElementOpen(XmlReader& reader) override {
    Importer& importer = GetImporter();
    // Where the model forbids hyperlinks the runs are still read through the table, as plain text
    // with no field around them.
    if (!importer.DocumentModel().DocumentCapabilities().HyperlinksAllowed()) return;
    HyperlinkInfo info;
    reader.ForEachAttribute([&](std::string_view, std::string_view namespace_uri,
                                std::string_view local_name, std::string value) {
      if (local_name == "id" && namespace_uri == kRelationshipsNamespace) {
        // An id without a relationship does not stop the link: the field is still made, with
        // whatever anchor, frame and tip the element gives.
        if (std::optional<std::string> target = importer.LookupRelationTarget(value)) {
          info.navigate_uri = Utf8ToUtf16(*target);
        }
        return;
      }
      if (namespace_uri != kWordProcessingNamespace) return;
      if (local_name == "anchor") info.anchor = Utf8ToUtf16(value);
      if (local_name == "tgtFrame") info.target = Utf8ToUtf16(value);
      if (local_name == "tooltip") info.tool_tip = Utf8ToUtf16(value);
      // Other attributes (docLocation and unknown ones) leave the link as it is.
    });
    if (const std::optional<std::string> history = importer.ReadAttribute(reader, "history")) {
      info.visited = !importer.GetOnOffValue(reader, "history", false);
    }
    // The marks and the code stand in no run of the file: they take none's formatting.
    importer.ResetRunFormatting();
    importer.BeginHyperlink(info);
    SetBegun();
  }
};

// The pending mark of an id in the story, made on first sight.
template <typename Info>
Info* FindOrAddMark(NamedObjectDictionary<Info>& marks, const std::u16string& id) {
  // The dictionary owns the record. The raw pointer is taken before the ownership moves, and lets
  // the caller go on filling the same object that the other half of the mark will find.
  Info* info = marks.GetItem(id);
  if (info != nullptr) return info;
  auto created = std::make_unique<Info>();
  info = created.get();
  marks.Add(id, std::move(created));
  return info;
}

// Both halves come here and fill one record, in whichever order they arrive. The name is taken
// from a half that carries one, and an element without an id is dropped, as nothing could pair it.
DestinationPtr OnBookmark(Importer& importer, XmlReader& reader, bool start) {
  const std::string id = Trimmed(importer.ReadAttribute(reader, "id").value_or(""));
  if (id.empty()) return nullptr;
  ImportBookmarkInfo* info = FindOrAddMark(importer.StoryMarks().Bookmarks(), Utf8ToUtf16(id));
  if (const std::optional<std::string> name = importer.ReadAttribute(reader, "name")) {
    info->SetName(Utf8ToUtf16(Trimmed(*name)));
  }
  // A paragraph mark may still be held back in front of this element; MarkPosition counts it, the
  // bare input position does not.
  info->SetStartOrEnd(start, importer.MarkPosition());
  return nullptr;
}

// Works as OnBookmark does, but the record carries a user name, a group or both in place of a
// name.
DestinationPtr OnRangePermission(Importer& importer, XmlReader& reader, bool start) {
  const std::string id = Trimmed(importer.ReadAttribute(reader, "id").value_or(""));
  if (id.empty()) return nullptr;
  ImportRangePermissionInfo* info =
      FindOrAddMark(importer.StoryMarks().RangePermissions(), Utf8ToUtf16(id));
  if (const std::optional<std::string> user = importer.ReadAttribute(reader, "ed")) {
    info->PermissionInfo().SetUserName(Utf8ToUtf16(Trimmed(*user)));
  }
  if (const std::optional<std::string> group = importer.ReadAttribute(reader, "edGrp")) {
    info->PermissionInfo().SetGroup(RangePermissionGroupName(Utf8ToUtf16(Trimmed(*group))));
  }
  info->SetStartOrEnd(start, importer.MarkPosition());
  return nullptr;
}

}  // namespace

// The comparison is exact, so "Everyone" misses the key "everyone" and comes back unchanged
// through the last line.
std::u16string RangePermissionGroupName(std::u16string_view group) {
  static constexpr std::pair<std::u16string_view, std::u16string_view> kNames[] = {
      {u"everyone", u"Everyone"},         {u"current", u"Current User"},
      {u"editors", u"Editors"},           {u"owners", u"Owners"},
      {u"contributors", u"Contributors"}, {u"administrators", u"Administrators"},
  };
  for (const auto& [key, name] : kNames) {
    if (key == group) return std::u16string(name);
  }
  return std::u16string(group);
}

DestinationPtr OnFieldSimple(Importer& importer, XmlReader&) {
  return std::make_shared<FieldSimpleDestination>(importer);
}

// The three characters of one field stand in separate places of the file, so no destination can
// span them: the importer's stack of open fields keeps the state in between. Any other type does
// nothing.
DestinationPtr OnFieldCharacter(Importer& importer, XmlReader& reader) {
  const std::string type = importer.ReadAttribute(reader, "fldCharType").value_or("");
  if (type == "begin") {
    importer.BeginField(importer.GetOnOffValue(reader, "disableUpdate", false));
  } else if (type == "separate") {
    importer.SeparateField();
  } else if (type == "end") {
    importer.EndField();
  }
  return nullptr;
}

DestinationPtr OnHyperlink(Importer& importer, XmlReader&) {
  return std::make_shared<HyperlinkDestination>(importer);
}

DestinationPtr OnBookmarkStart(Importer& importer, XmlReader& reader) {
  return OnBookmark(importer, reader, true);
}

DestinationPtr OnBookmarkEnd(Importer& importer, XmlReader& reader) {
  return OnBookmark(importer, reader, false);
}

DestinationPtr OnRangePermissionStart(Importer& importer, XmlReader& reader) {
  return OnRangePermission(importer, reader, true);
}

DestinationPtr OnRangePermissionEnd(Importer& importer, XmlReader& reader) {
  return OnRangePermission(importer, reader, false);
}

}  // namespace qw::docx
