// The DOCX reader: opens the package (decrypting it first when it is password-encrypted), follows
// the relationships to the main document part and walks it through the destinations; the typed
// attribute readers and the story state the destinations write through.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/core/document_model_importer.h"
#include "formats/docx/import/destination.h"

namespace qw {
class DocumentModel;
class InputPosition;
class CharacterFormattingBase;
class ParagraphProperties;
class XmlReader;
}  // namespace qw

namespace qw::docx {

class Package;

inline constexpr std::string_view kWordProcessingNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

class Importer : public DocumentModelImporter {
 public:
  Importer(CustomDocumentModel& document_model, std::shared_ptr<IImporterOptions> options);
  ~Importer() override;

  [[noreturn]] void ThrowInvalidFile() override;
  qw::DocumentModel& Model() const { return *model_; }
  bool ShouldIgnoreParseErrors() const;

  // The pull loop: reads the rest of the part from the reader's element with `initial` taking
  // its children. A malformed part ends quietly where the damage is.
  void ImportContent(XmlReader& reader, DestinationPtr initial);
  void PushDestination(DestinationPtr destination) { stack_.Push(std::move(destination)); }
  DestinationPtr PopDestination() { return stack_.Pop(); }
  Destination* PeekDestination() const;
  Destination* TopDestination() const { return stack_.Top(); }
  size_t StackDepth() const { return stack_.Count(); }

  // Attributes in the WordprocessingML namespace by local name.
  std::optional<std::string> ReadAttribute(XmlReader& reader, std::string_view name) const;
  // On/off: absent gives the default, "1"/"true"/"on" true, "0"/"false"/"off" false, anything
  // else fails the load ("Invalid OpenXml file").
  bool GetOnOffValue(XmlReader& reader, std::string_view name, bool default_value);
  // An integer as Word writes it: blanks around it allowed, decimals cut toward zero, values
  // past 32 bits keep their low 32 bits. Text that is no number fails the load unless parse
  // errors are ignored, which gives the default.
  int32_t GetWpSTIntegerValue(XmlReader& reader, std::string_view name, int32_t default_value);
  static std::optional<int32_t> ParseWpSTInteger(std::string_view text);

  // Text of the current story, at the input position.
  void InsertText(std::u16string_view text);
  // Ends the paragraph being read: its mark is written when more content follows, so the
  // story's own last paragraph takes the last one read.
  void EndParagraph();
  // What the paragraph being read sets on its properties, applied when it ends (a paragraph
  // without pPr gets the defaults).
  using ParagraphSetter = std::function<void(ParagraphProperties&)>;
  void BeginParagraph() { paragraph_setters_.clear(); }
  void AddParagraphSetter(ParagraphSetter setter) {
    paragraph_setters_.push_back(std::move(setter));
  }
  CharacterFormattingBase& RunFormatting();
  void ResetRunFormatting();
  // Complex fields: the code between begin and separate is not body text. A stray separate or
  // end is ignored; fields still open when the story ends are closed with it.
  void BeginField() { field_in_code_.push_back(true); }
  void SeparateField() {
    if (!field_in_code_.empty()) field_in_code_.back() = false;
  }
  void EndField() {
    if (!field_in_code_.empty()) field_in_code_.pop_back();
  }
  bool InFieldCode() const;

  // Relationship targets of the main document part (external ones as written).
  std::optional<std::string> LookupRelationTarget(std::string_view id) const;

 protected:
  void ImportCore(Stream& stream) override;

 private:
  void ImportPackage(std::vector<uint8_t> bytes);
  void ReadRelationships(const Package& package, const std::string& part);
  void FlushPendingParagraph();

  qw::DocumentModel* model_;
  DestinationStack stack_;
  std::unique_ptr<InputPosition> position_;
  std::unique_ptr<CharacterFormattingBase> default_run_formatting_;
  bool pending_paragraph_ = false;
  std::vector<ParagraphSetter> paragraph_setters_;
  std::vector<bool> field_in_code_;
  std::unordered_map<std::string, std::string> relations_;
};

}  // namespace qw::docx
