// RTF fields: code and result groups become the model's fields, nested as their groups are.
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "model/core/document_capabilities_options.h"
#include "model/core/rich_edit_options.h"
#include "model/document/document_model.h"
#include "model/document/document_options.h"
#include "model/document/piece_table.h"
#include "model/story/field.h"
#include "model/story/text_runs.h"
#include "rtf_test_support.h"

namespace qw::rtf {
namespace {

// Feeds short RTF strings with field groups to ReadRtf and checks the field collection of the main
// piece table that results. Fields turns that collection into strings such as "PAGE=3", and
// RunsText gathers the raw text of the runs between a field's marks, so one comparison covers
// codes, results and order. The later tests look at nesting, the lock and code view flags, and
// hyperlink fields that leave their result as plain text.
std::u16string RunsText(const PieceTable& piece_table, int32_t first, int32_t last) {
  std::u16string text;
  // Both ends are included. A last below first gives an empty text, which Fields relies on for an
  // empty code or result.
  for (int32_t r = first; r <= last; ++r)
    text += piece_table.Run(r)->GetRawText(piece_table.TextBuffer());
  return text;
}

// Each field as "code=result", codes and results without their marks, in field order.
std::vector<std::string> Fields(const RtfRead& read) {
  const PieceTable& piece_table = *read.model->MainPieceTable();
  std::vector<std::string> result;
  const FieldCollection& fields = piece_table.Fields();
  for (int32_t f = 0; f < fields.Count(); ++f) {
    const Field& field = *fields.GetItem(f);
    // The code range has a mark run at both ends, the result range one at its end: hence Start + 1
    // and End - 1 for the code, but plain Start for the result.
    result.push_back(
        Utf16ToUtf8(RunsText(piece_table, field.Code().Start() + 1, field.Code().End() - 1)) + "=" +
        Utf16ToUtf8(RunsText(piece_table, field.Result().Start(), field.Result().End() - 1)));
  }
  return result;
}

TEST(RtfFields, CodeAndResult) {
  // Missing parts still give a field: "neither" reads as "=", and two \fldinst groups join into
  // the one code "AB".
  const struct {
    const char* name;
    const char* field;
    std::vector<std::string> fields;
  } cases[] = {
      {"both", "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}", {"PAGE=3"}},
      {"neither", "{\\field}", {"="}},
      {"result only", "{\\field{\\fldrslt text}}", {"text="}},
      {"two instructions", "{\\field{\\*\\fldinst A}{\\*\\fldinst B}{\\fldrslt r}}", {"AB=r"}},
  };
  for (const auto& c : cases) {
    const RtfRead read = ReadRtf(std::string("{\\rtf1 a") + c.field + "b}");
    ASSERT_EQ(read.error, u"") << c.name;
    EXPECT_EQ(Fields(read), c.fields) << c.name;
  }
}

TEST(RtfFields, FieldInAResultNests) {
  const RtfRead read = ReadRtf(
      "{\\rtf1 a{\\field{\\*\\fldinst OUT}{\\fldrslt x{\\field{\\*\\fldinst IN}{\\fldrslt "
      "y}}z}}b}");
  ASSERT_EQ(read.error, u"");
  EXPECT_EQ(read.text, u"axyzb");
  // Inner fields come before the field holding them.
  const FieldCollection& fields = read.model->MainPieceTable()->Fields();
  ASSERT_EQ(fields.Count(), 2);
  EXPECT_EQ(Fields(read)[0], "IN=y");
  EXPECT_EQ(fields.GetItem(0)->Parent(), fields.GetItem(1));
  // The inner field lies wholly in the outer result: it starts after the outer code ends and
  // finishes before the outer result does.
  EXPECT_GT(fields.GetItem(0)->Code().Start(), fields.GetItem(1)->Code().End());
  EXPECT_LT(fields.GetItem(0)->Result().End(), fields.GetItem(1)->Result().End());
}

TEST(RtfFields, LockCodeViewAndStructure) {
  const RtfRead locked = ReadRtf("{\\rtf1{\\field\\fldlock{\\*\\fldinst DATE}{\\fldrslt d}}}");
  ASSERT_EQ(locked.error, u"");
  EXPECT_TRUE(locked.model->MainPieceTable()->Fields().GetItem(0)->Locked());
  EXPECT_FALSE(locked.model->MainPieceTable()->Fields().GetItem(0)->IsCodeView());
  // The code shows only where fields are not updated on paste.
  const char* code_view = "{\\rtf1{\\field\\dxfldcodeview{\\*\\fldinst DATE}{\\fldrslt d}}}";
  // With update false the field shows its code; with true the same \dxfldcodeview has no effect.
  for (const bool update : {false, true}) {
    const RtfRead read = ReadRtf(code_view, {}, [update](DocumentModel& model) {
      model.Options().FieldOptions().SetUpdateFieldsOnPaste(update);
    });
    EXPECT_EQ(read.model->MainPieceTable()->Fields().GetItem(0)->IsCodeView(), !update);
  }
  // The instruction word must open a group of its own.
  EXPECT_EQ(ReadRtf("{\\rtf1{\\field\\fldinst DATE}}").error, u"Invalid RTF file");
}

TEST(RtfFields, HyperlinksNotAllowedLeaveTheirResult) {
  // The keyword counts in either case, with a quoted or a bare address. The field goes, its result
  // "click" stays in the text.
  for (const char* code : {"HYPERLINK \"http://x\"", "hyperlink x"}) {
    const RtfRead read =
        ReadRtf(std::string("{\\rtf1 a{\\field{\\*\\fldinst ") + code + "}{\\fldrslt click}}b}", {},
                [](DocumentModel& model) {
                  static_cast<DocumentCapabilitiesOptions&>(model.DocumentCapabilities())
                      .Set(DocumentCapabilityOption::Hyperlinks, DocumentCapability::Disabled);
                });
    ASSERT_EQ(read.error, u"") << code;
    EXPECT_EQ(read.text, u"aclickb") << code;
    EXPECT_EQ(read.model->MainPieceTable()->Fields().Count(), 0) << code;
  }
}

}  // namespace
}  // namespace qw::rtf
