// RTF destinations: what the content of a group means. The body, a header, a font table, a
// skipped group: each group has one destination, which receives the group's text, control words
// and control symbols and hands its result to the enclosing destination when the group closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/rtf/import/keyword_table.h"
#include "formats/rtf/import/parser_state.h"

namespace qw {
class PieceTable;
}

namespace qw::rtf {

class DestinationPieceTable;
class Importer;
class SkipDestination;

class DestinationBase {
 public:
  // The destinations whose closing the enclosing text reacts to, told apart without casts: a
  // group closes for every brace.
  enum class Role : uint8_t {
    Other,
    ListTable,
    ListOverrideTable,
    StyleSheet,
    Picture,
    TextBefore,
    TextAfter
  };

  explicit DestinationBase(Importer& importer);
  virtual ~DestinationBase();
  DestinationBase(const DestinationBase&) = delete;
  DestinationBase& operator=(const DestinationBase&) = delete;

  // True when decoded runs of text may arrive as whole strings (ProcessText).
  virtual bool CanAppendText() const { return false; }
  // The destination a group opened inside this one gets.
  virtual std::unique_ptr<DestinationBase> CreateClone() = 0;
  virtual void IncreaseGroupLevel() {}
  virtual void AfterPopRtfState() {}
  virtual void BeforePopRtfState() {}
  virtual void NestedGroupFinished(DestinationBase&) {}
  virtual PieceTable* GetPieceTable() const { return piece_table_; }
  // True for the destinations that swallow their group (a skipped group and those inside it).
  virtual bool SkipsGroup() const { return false; }
  virtual Role GroupRole() const { return Role::Other; }
  // This destination as a story's, or null.
  virtual DestinationPieceTable* AsStoryDestination() { return nullptr; }
  // A plain skipped group's destination, which may serve another skipped group once its own has
  // closed; null for every other destination.
  virtual SkipDestination* AsReusableSkip() { return nullptr; }

  void ProcessBinChar(uint8_t byte);
  void ProcessChar(char16_t ch);
  void ProcessControlChar(char16_t ch);
  bool ProcessKeyword(std::string_view keyword, int32_t parameter_value, bool has_parameter);
  void ProcessText(std::u16string_view text);
  // Whether "\\'3b" is a ";" of the text rather than the end of an entry (a name).
  virtual bool TakesEscapedEntryEnd() const { return false; }
  virtual void ProcessEscapedEntryEnd() {}
  void BeforeNestedGroupFinished(DestinationBase& nested);
  bool NonEmpty() const { return non_empty_; }
  Importer& GetImporter() const { return *importer_; }

  // The reader's own words and symbols, which every destination knows after its own.
  static const KeywordTranslatorTable& DefaultKeywordHT();
  static const ControlCharTranslatorTable& DefaultControlCharHT();

 protected:
  // Starts over as if just made for the current group: what the constructor does.
  void Restart();
  // Each Process… call marks the destination non-empty; its …Core is what a destination reads.
  virtual void ProcessBinCharCore(uint8_t) {}
  virtual void ProcessCharCore(char16_t) {}
  virtual void ProcessControlCharCore(char16_t ch);
  virtual bool ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                                  bool has_parameter);
  virtual void ProcessTextCore(std::u16string_view) {}
  virtual void BeforeNestedGroupFinishedCore(DestinationBase&) {}
  virtual const ControlCharTranslatorTable* ControlCharHT() const { return nullptr; }
  virtual const KeywordTranslatorTable* KeywordHT() const { return nullptr; }

 private:
  Importer* importer_;       // not owned
  PieceTable* piece_table_;  // not owned
  bool non_empty_ = false;
};

// Collects one string value (a name, a variable); the value ends at the first ";".
class StringValueDestination : public DestinationBase {
 public:
  using DestinationBase::DestinationBase;
  std::unique_ptr<DestinationBase> CreateClone() override;
  std::u16string Value() const;
  const std::u16string& FullValue() const { return value_; }

 protected:
  virtual std::unique_ptr<StringValueDestination> CreateEmptyClone() = 0;
  void ProcessCharCore(char16_t ch) override { value_.push_back(ch); }
  const ControlCharTranslatorTable* ControlCharHT() const override;
  const KeywordTranslatorTable* KeywordHT() const override;

 private:
  std::u16string value_;
};

// A destination whose groups get a new destination of its own class, Self, for the same importer.
template <typename Self, typename Base = DestinationBase>
class ClonedDestination : public Base {
 public:
  using Base::Base;
  std::unique_ptr<DestinationBase> CreateClone() override {
    return std::make_unique<Self>(this->GetImporter());
  }
};

// The same for string values, whose clone starts with an empty value.
template <typename Self, typename Base = StringValueDestination>
class ClonedStringValueDestination : public Base {
 public:
  using Base::Base;

 protected:
  std::unique_ptr<StringValueDestination> CreateEmptyClone() override {
    return std::make_unique<Self>(this->GetImporter());
  }
};

// Swallows its group and every group inside it; binary data is still stepped over.
class SkipDestination : public DestinationBase {
 public:
  explicit SkipDestination(Importer& importer);
  ~SkipDestination() override;
  // Groups inside get one from the importer's spares.
  std::unique_ptr<DestinationBase> CreateClone() override;
  void BeforePopRtfState() override;
  bool SkipsGroup() const override { return true; }
  SkipDestination* AsReusableSkip() override { return this; }
  // Serves a new skipped group, as a new one made now would.
  void Reuse();

 protected:
  void ProcessControlCharCore(char16_t) override {}
  bool ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                          bool has_parameter) override;
  const KeywordTranslatorTable* KeywordHT() const override;

 private:
  bool skipping_ = true;
};

// The nested groups of a text destination that keeps no text of its own there: text is dropped
// until a \par, after which the group reads as body text.
class SkipNestedTableDestination
    : public ClonedDestination<SkipNestedTableDestination, SkipDestination> {
 public:
  using ClonedDestination::ClonedDestination;
  SkipDestination* AsReusableSkip() override { return nullptr; }

 protected:
  const KeywordTranslatorTable* KeywordHT() const override;
};

// The font table ("\fonttbl"): entries "\fN\fcharsetM name;" with or without their own group.
class FontTableDestination : public DestinationBase {
 public:
  FontTableDestination(Importer& importer, bool nested_state);
  std::unique_ptr<DestinationBase> CreateClone() override;
  bool TakesEscapedEntryEnd() const override { return true; }
  void ProcessEscapedEntryEnd() override { AppendNameChar(u';'); }
  void BeforePopRtfState() override;
  void AfterPopRtfState() override;

 protected:
  void ProcessCharCore(char16_t ch) override;
  bool ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                          bool has_parameter) override;

 private:
  void AddFontInfo();
  void AppendNameChar(char16_t ch);

  bool empty_font_info_ = true;
  FontInfo font_info_;
  bool nested_state_;
};

// The colour table ("\colortbl"): entries "\redR\greenG\blueB;".
class ColorTableDestination : public ClonedDestination<ColorTableDestination> {
 public:
  explicit ColorTableDestination(Importer& importer) : ClonedDestination(importer) {}

 protected:
  void ProcessCharCore(char16_t ch) override;
  bool ProcessKeywordCore(std::string_view keyword, int32_t parameter_value,
                          bool has_parameter) override;

 private:
  int32_t r_ = 0;
  int32_t g_ = 0;
  int32_t b_ = 0;
  bool was_color_ = false;
};

// One document variable ("\docvar"): a name group and a value group.
class DocumentVariableDestination
    : public ClonedStringValueDestination<DocumentVariableDestination> {
 public:
  using ClonedStringValueDestination::ClonedStringValueDestination;
  void NestedGroupFinished(DestinationBase& nested) override;
  void AfterPopRtfState() override;

 private:
  std::u16string name_;
  std::u16string variable_value_;
  bool is_name_read_ = true;
};

}  // namespace qw::rtf
