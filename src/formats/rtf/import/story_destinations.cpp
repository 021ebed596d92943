#include "formats/rtf/import/story_destinations.h"

#include "formats/rtf/import/importer.h"
#include "model/document/document_model.h"
#include "model/formatting/character_properties.h"
#include "model/formatting/paragraph_properties.h"

namespace qw::rtf {

std::unique_ptr<DestinationBase> SectionPageHeaderDestination::CreateClone() {
  return std::make_unique<SectionPageHeaderDestination>(GetImporter(), *GetPieceTable());
}

std::unique_ptr<DestinationBase> SectionPageFooterDestination::CreateClone() {
  return std::make_unique<SectionPageFooterDestination>(GetImporter(), *GetPieceTable());
}

namespace {

void EndNoteHandler(Importer& importer, int32_t, bool) {
  if (dynamic_cast<EndNoteDestination*>(&importer.Destination())) return;
  EndNote* note = importer.GetDocumentModel().CreateEndNote();
  importer.SetDestination(
      std::make_unique<EndNoteDestination>(importer, DocumentModel::PieceTableOf(*note)));
}

// The note's own reference mark: the note reader numbers notes from their references in the
// text, which a later reader inserts.
void SelfReferenceHandler(Importer&, int32_t, bool) {}

}  // namespace

const KeywordTranslatorTable* FootNoteDestinationBase::KeywordHT() const {
  static const KeywordTranslatorTable table = [] {
    KeywordTranslatorTable t;
    AddCommonCharacterKeywords(t);
    AddCommonParagraphKeywords(t);
    AddCommonSymbolsAndObjectsKeywords(t);
    AddCommonTabKeywords(t);
    AddCommonNumberingListsKeywords(t);
    AppendTableKeywords(t);
    t.Add("chftn", SelfReferenceHandler);
    t.Add("ftnalt", EndNoteHandler);
    return t;
  }();
  return &table;
}

std::unique_ptr<DestinationBase> FootNoteDestination::CreateClone() {
  return std::make_unique<FootNoteDestination>(GetImporter(), *GetPieceTable());
}

std::unique_ptr<DestinationBase> EndNoteDestination::CreateClone() {
  return std::make_unique<EndNoteDestination>(GetImporter(), *GetPieceTable());
}

std::unique_ptr<DestinationBase> PageBackgroundDestination::CreateClone() {
  return std::make_unique<PageBackgroundDestination>(GetImporter());
}

void OpenFootNoteHandler(Importer& importer, int32_t, bool) {
  FootNote* note = importer.GetDocumentModel().CreateFootNote();
  importer.SetDestination(
      std::make_unique<FootNoteDestination>(importer, DocumentModel::PieceTableOf(*note)));
}

DefaultCharacterPropertiesDestination::DefaultCharacterPropertiesDestination(Importer& importer)
    : DestinationPieceTable(importer, importer.PieceTable()) {
  importer.Position().CharacterFormatting().SetDoubleFontSize(20);
}

const KeywordTranslatorTable* DefaultCharacterPropertiesDestination::KeywordHT() const {
  static const KeywordTranslatorTable table = [] {
    KeywordTranslatorTable t;
    AddCharacterPropertiesKeywords(t);
    return t;
  }();
  return &table;
}

void DefaultCharacterPropertiesDestination::BeforePopRtfState() {
  Importer& importer = GetImporter();
  const CharacterFormattingBase& read = importer.Position().CharacterFormatting();
  CharacterProperties& defaults = importer.GetDocumentModel().DefaultCharacterProperties();
  defaults.BeginUpdate();
#define QW_APPLY(Name, Type, Param, Flag, Kind) \
  if (!(read.Name() == defaults.Name())) defaults.Set##Name(read.Name());
  QW_CHARACTER_VALUES(QW_APPLY)
#undef QW_APPLY
  defaults.EndUpdate();
}

DefaultParagraphPropertiesDestination::DefaultParagraphPropertiesDestination(Importer& importer)
    : DestinationPieceTable(importer, importer.PieceTable()) {}

const KeywordTranslatorTable* DefaultParagraphPropertiesDestination::KeywordHT() const {
  static const KeywordTranslatorTable table = [] {
    KeywordTranslatorTable t;
    AddParagraphPropertiesKeywords(t);
    return t;
  }();
  return &table;
}

void DefaultParagraphPropertiesDestination::BeforePopRtfState() {
  Importer& importer = GetImporter();
  ParagraphFormattingInfo read = importer.Position().ParagraphFormattingInfo();
  read.SetLineSpacingType(read.CalcLineSpacingType());
  read.SetLineSpacing(read.CalcLineSpacing(importer.UnitConverter()));
  ParagraphProperties& defaults = importer.GetDocumentModel().DefaultParagraphProperties();
  defaults.BeginUpdate();
#define QW_APPLY(Name, Type, Param, Flag, Kind) \
  if (!(read.Name() == defaults.Name())) defaults.Set##Name(read.Name());
  QW_PARAGRAPH_VALUES(QW_APPLY)
#undef QW_APPLY
  defaults.EndUpdate();
}

}  // namespace qw::rtf
