// Reading an affix file: a first pass finds FLAG and SET, a second pass, in the code page SET
// names, hands every line to the reader of its keyword. Blocks (PFX, SFX, REP, ...) go to their
// tables, which pull their entry lines from the line reader themselves.
#include <functional>
#include <memory>

#include "spelling/hunspell/affix_manager.h"
#include "spelling/text/text_utils.h"

namespace qw::hunspell {

// Affix file lines of this many UTF-16 units or more read as empty lines.
constexpr size_t kAffixLineLimit = 4096;

// The reader of one keyword. The engine needs no class per keyword: each reader carries the
// function that stores its value.
class AffixFileAttributeReader {
 public:
  using Handler = std::function<bool(std::u16string_view line, HunspellReader& reader)>;

  // The keyword is kept as a view and not copied, so its text must outlive the reader. The lists
  // below pass string literals, which do.
  AffixFileAttributeReader(std::u16string_view keyword, bool repeatable, Handler handler)
      : keyword_(keyword), repeatable_(repeatable), handler_(std::move(handler)) {}

  std::u16string_view GetKeyword() const { return keyword_; }
  // Reads the value of the line (and, for a block, its entry lines); false on wrong data.
  bool ReadAttribute(std::u16string_view line, HunspellReader& reader) const {
    // The handler gets the whole line with the keyword still in front, so after splitting, field 0
    // is the keyword and field 1 the value.
    return handler_(line, reader);
  }
  // Whether the keyword may come again; a single-use reader leaves the list after its line.
  bool IsRepeatable() const { return repeatable_; }

 private:
  std::u16string_view keyword_;
  bool repeatable_;
  Handler handler_;
};

// The readers of one pass over the file. The list owns them and shrinks as single-use keywords are
// met. Errors go straight into the caller's optional, which has to outlive the list.
class AffixReaderList {
 public:
  explicit AffixReaderList(std::optional<ReadError>& error) : error_(error) {}

  void Add(std::u16string_view keyword, bool repeatable,
           AffixFileAttributeReader::Handler handler) {
    readers_.push_back(
        std::make_unique<AffixFileAttributeReader>(keyword, repeatable, std::move(handler)));
  }
  const AffixFileAttributeReader& GetItem(size_t index) const { return *readers_.at(index); }
  size_t Count() const { return readers_.size(); }

  // Hands one line to every reader whose keyword begins it. A failure is recorded with the
  // keyword and the number of the last line read; the last error wins and reading goes on.
  void ProcessLine(std::u16string_view given, HunspellReader& reader) {
    // A block reader pulls further lines, which may replace the text `given` points into.
    const std::u16string text(RemoveLineBreak(given));
    const std::u16string_view line(text);
    if (line.empty()) return;
    for (size_t i = 0; i < readers_.size();) {
      // Refers to the reader on the heap, which the erase below destroys, so nothing may use it
      // after that.
      const AffixFileAttributeReader& attribute_reader = *readers_[i];
      // The keyword needs no blank after it to match: a reader for COMPOUND would also receive a
      // COMPOUNDFLAG line. Check this when adding a keyword.
      if (!line.starts_with(attribute_reader.GetKeyword())) {
        ++i;
        continue;
      }
      if (!attribute_reader.ReadAttribute(line, reader)) {
        // The line number is asked for after the handler has run, so a failing block is reported
        // at the entry line it stopped on and not at its header.
        SetLastReadError(u"Error: attribute " + std::u16string(attribute_reader.GetKeyword()) +
                             u" has wrong data",
                         reader.LineIndex());
      }
      if (attribute_reader.IsRepeatable()) {
        ++i;
      } else {
        // The index stays, since the next reader has moved into this slot. The reader goes even
        // when its line was wrong, so a second line with a single-use keyword finds no reader and
        // is passed over without an error.
        readers_.erase(readers_.begin() + static_cast<ptrdiff_t>(i));
      }
    }
  }

  // Every line of the text.
  void ProcessLines(HunspellReader& reader) {
    // Blocks advance the same reader, so the entry lines they have taken do not turn up here
    // again.
    std::u16string_view line;
    while (reader.GetNextLine(line)) ProcessLine(line, reader);
  }

 private:
  void SetLastReadError(std::u16string message, int32_t line) {
    error_ = ReadError{std::move(message), line};
  }

  std::optional<ReadError>& error_;
  std::vector<std::unique_ptr<AffixFileAttributeReader>> readers_;
};

namespace {

// The value forms of single keywords. `fields` is scratch space.
bool FlagValue(std::u16string_view line, FlagFormat format, Flag& target,
               std::vector<std::u16string_view>& fields) {
  SplitFields(line, fields);
  if (fields.size() < 2) return false;
  // Zero and values from kDefaultForbiddenWordFlag up may be overwritten; a lower value counts as
  // already read. PSEUDOROOT and NEEDAFFIX share one target, so once the first of them has stored
  // such a value the second fails here.
  if (target != 0 && target < kDefaultForbiddenWordFlag) return false;
  target = DecodeFlag(fields[1], format);
  return true;
}

// The separate `set` tells a value read from the file from one that was not. Load relies on it to
// put in its own keyboard rows when no KEY line was accepted.
bool ParseAttributeValue(std::u16string_view line, std::u16string& target, bool& set,
                         std::vector<std::u16string_view>& fields) {
  SplitFields(line, fields);
  if (set || fields.size() < 2) return false;
  target.assign(fields[1]);
  set = true;
  return true;
}

bool NumberValue(std::u16string_view line, int32_t& target,
                 std::vector<std::u16string_view>& fields) {
  // -1 marks a number that has not been read yet, so the target must hold -1 when the pass begins.
  if (target != -1) return false;
  SplitFields(line, fields);
  if (fields.size() < 2) return false;
  target = ParseCardinal(fields[1]);
  return true;
}

// The first two characters decide, in the lower case of the table: "de" and "de_AT" both give
// 1031, while "DE" gives 0. Zero means that the code is unknown or too short.
int32_t LanguageCodeToId(std::u16string_view code) {
  struct Row {
    std::u16string_view code;
    int32_t id;
  };
  static constexpr Row kRows[] = {
      {u"ar", 1025}, {u"az", 1068}, {u"bg", 1026}, {u"ca", 1027}, {u"cs", 1029}, {u"da", 1030},
      {u"de", 1031}, {u"el", 1032}, {u"en", 1033}, {u"es", 1034}, {u"eu", 1069}, {u"gl", 1110},
      {u"fr", 1036}, {u"hr", 1050}, {u"hu", 1038}, {u"it", 1040}, {u"lv", 1062}, {u"nl", 1043},
      {u"pl", 1045}, {u"pt", 2070}, {u"ru", 1049}, {u"sv", 1053}, {u"tr", 1055}, {u"uk", 1058}};
  if (code.size() < 2) return 0;
  for (const Row& row : kRows) {
    if (code.substr(0, 2) == row.code) return row.id;
  }
  return 0;
}

}  // namespace

// Runs the two passes and then fills in defaults. A wrong line does not stop the load: the other
// attributes stay in place, and the last error of the two passes is returned.
ReadResult AffixManager::Load(std::span<const uint8_t> bytes) {
  error_.reset();
  // Stays in force when no line names another code page. In Latin-1 one byte is one character, so
  // the ASCII keywords can be found before the real encoding is known.
  words_.SetCodePage(kCodePageLatin1);
  {
    HunspellReader reader(bytes, kCodePageLatin1, kAffixLineLimit);
    AffixReaderList list(error_);
    CreateEncodingReaders(list);
    list.ProcessLines(reader);
  }
  // A file that declares UTF-8 but is not UTF-8 writes its one-character flags as single bytes
  // (the hunspell command reads every such flag byte by byte); in a valid file each character is
  // one flag.
  words_.SetUtf8ByteFlags(words_.CodePage() == kCodePageUtf8 && !IsValidUtf8(bytes));
  // This pass decodes flags and text, so the flag mode, the code page and the byte-flag switch
  // must be settled before it starts.
  LoadAttributes(bytes);
  BuildLookup();
  if (!has_keyboard_string_) keyboard_string_ = u"qwertyuiop|asdfghjkl|zxcvbnm";
  // Filled in after the pass on purpose: NumberValue takes a value other than -1 as already read,
  // so a 3 set earlier would make it refuse the COMPOUNDMIN line.
  if (compound_part_min_ == -1) compound_part_min_ = 3;
  if (error_) return ReadResult(*error_);
  return {};
}

void AffixManager::LoadAttributes(std::span<const uint8_t> bytes) {
  // Starts again at the first byte. FLAG and SET have no reader in this list, so their lines match
  // nothing now.
  HunspellReader reader(bytes, words_.CodePage(), kAffixLineLimit);
  // One byte for each value from 0 to 65535, indexed by flag. Clearing it keeps the blocks of an
  // earlier load from making ParseHeader refuse the same flags now.
  existent_affix_flags_.assign(65536, 0);
  AffixReaderList list(error_);
  CreateReaders(list);
  list.ProcessLines(reader);
}

void AffixManager::CreateEncodingReaders(AffixReaderList& list) {
  list.Add(u"FLAG", false, [this](std::u16string_view line, HunspellReader&) {
    // The words are looked for anywhere in the line, and when several match, the later test wins.
    // With no match the mode stays as it was and the line is still accepted.
    if (line.find(u"long") != std::u16string_view::npos)
      words_.SetFlagMode(AffixFlagMode::TwoCharacters);
    if (line.find(u"num") != std::u16string_view::npos) words_.SetFlagMode(AffixFlagMode::Number);
    if (line.find(u"UTF-8") != std::u16string_view::npos) {
      words_.SetFlagMode(AffixFlagMode::Unicode);
      // SET writes the same code page, so whichever of the two lines comes later in the file
      // decides.
      words_.SetCodePage(kCodePageUtf8);
    }
    return true;
  });
  list.Add(u"SET", false, [this](std::u16string_view line, HunspellReader&) {
    std::vector<std::u16string_view> fields;
    SplitFields(line, fields);
    if (fields.size() < 2) return false;
    words_.SetCodePage(CodePageOfCharsetName(fields[1]));
    return true;
  });
}

void AffixManager::CreateReaders(AffixReaderList& list) {
  // Scratch fields shared by the readers of this pass; the list lives no longer than the pass.
  auto fields = std::make_shared<std::vector<std::u16string_view>>();
  // Makes the handler for a flag kept in the manager. The flag format is asked for when the line
  // is read, not when the list is built.
  auto flagged = [this, fields](Flag AffixManager::*member) {
    return [this, fields, member](std::u16string_view line, HunspellReader&) {
      return FlagValue(line, GetFlagFormat(), this->*member, *fields);
    };
  };
  // The presence of the keyword is the value; what follows it on the line is not looked at.
  auto switched = [this](bool AffixManager::*member) {
    return [this, member](std::u16string_view, HunspellReader&) {
      this->*member = true;
      return true;
    };
  };
  auto text = [this, fields](std::u16string AffixManager::*member, bool AffixManager::*set) {
    return [this, fields, member, set](std::u16string_view line, HunspellReader&) {
      return ParseAttributeValue(line, this->*member, this->*set, *fields);
    };
  };
  // The table is captured by reference and belongs to the manager. For a repeatable keyword a
  // second block does not extend the first, because reading its header empties the table.
  auto block = [](CustomHunspellDataTable& table) {
    return [&table](std::u16string_view line, HunspellReader& reader) {
      return table.ReadData(line, reader);
    };
  };
  // The pointer argument carries nothing but the table type and is null. A new table serves one
  // block, and its entries reach the manager through BuildAffixes after ReadData has succeeded, so
  // a refused block adds no affixes.
  auto affixes = [this]<typename Table>(Table*) {
    return [this](std::u16string_view line, HunspellReader& reader) {
      Table table(*this);
      if (!table.ReadData(line, reader)) return false;
      table.BuildAffixes();
      return true;
    };
  };

  list.Add(u"PFX", true, affixes(static_cast<PrefixItemTable*>(nullptr)));
  list.Add(u"SFX", true, affixes(static_cast<SuffixItemTable*>(nullptr)));
  list.Add(u"REP", true, block(replace_table_));
  list.Add(u"TRY", false, text(&AffixManager::try_chars_, &AffixManager::has_try_chars_));
  list.Add(u"KEY", false,
           text(&AffixManager::keyboard_string_, &AffixManager::has_keyboard_string_));
  // Acts on the lines after it. The affix tables and the COMPOUNDBEGIN and COMPOUNDEND handlers
  // ask for this mode as they read, so the line has to come before theirs in the file.
  list.Add(u"COMPLEXPREFIXES", false, [this](std::u16string_view, HunspellReader&) {
    words_.SetComplexPrefixes(true);
    return true;
  });
  list.Add(u"COMPOUNDFLAG", false, flagged(&AffixManager::compound_flag_));
  // In complex-prefix mode text is handled reversed, so the first part of a compound becomes the
  // last. The flags for begin and end therefore change places here and in the next handler.
  list.Add(u"COMPOUNDBEGIN", false, [this, fields](std::u16string_view line, HunspellReader&) {
    return FlagValue(line, GetFlagFormat(), ComplexPrefixes() ? compound_end_ : compound_begin_,
                     *fields);
  });
  list.Add(u"COMPOUNDEND", false, [this, fields](std::u16string_view line, HunspellReader&) {
    return FlagValue(line, GetFlagFormat(), ComplexPrefixes() ? compound_begin_ : compound_end_,
                     *fields);
  });
  list.Add(u"COMPOUNDMIDDLE", false, flagged(&AffixManager::compound_middle_));
  list.Add(u"COMPOUNDWORDMAX", false, [this, fields](std::u16string_view line, HunspellReader&) {
    return NumberValue(line, compound_word_max_, *fields);
  });
  list.Add(u"COMPOUNDROOT", false, flagged(&AffixManager::compound_root_));
  list.Add(u"COMPOUNDPERMITFLAG", false, flagged(&AffixManager::compound_permit_));
  list.Add(u"COMPOUNDFORBIDFLAG", false, flagged(&AffixManager::compound_forbid_));
  list.Add(u"CHECKCOMPOUNDDUP", false, switched(&AffixManager::check_compound_dup_));
  list.Add(u"CHECKCOMPOUNDREP", false, switched(&AffixManager::check_compound_rep_));
  list.Add(u"CHECKCOMPOUNDTRIPLE", false, switched(&AffixManager::check_compound_triple_));
  list.Add(u"SIMPLIFIEDTRIPLE", false, switched(&AffixManager::simplified_triple_));
  list.Add(u"CHECKCOMPOUNDCASE", false, switched(&AffixManager::check_compound_case_));
  list.Add(u"NOSUGGEST", false, flagged(&AffixManager::no_suggest_));
  list.Add(u"FORBIDDENWORD", false, [this, fields](std::u16string_view line, HunspellReader&) {
    // The flag lives in words_, so FlagValue works on a copy. After a failure the copy is
    // unchanged, and storing it back alters nothing.
    Flag flag = words_.ForbiddenWordFlag();
    bool ok = FlagValue(line, GetFlagFormat(), flag, *fields);
    words_.SetForbiddenWordFlag(flag);
    return ok;
  });
  list.Add(u"LEMMA_PRESENT", false, flagged(&AffixManager::lemma_present_));
  list.Add(u"CIRCUMFIX", false, flagged(&AffixManager::circumfix_));
  list.Add(u"ONLYINCOMPOUND", false, flagged(&AffixManager::in_compound_only_));
  list.Add(u"PSEUDOROOT", false, flagged(&AffixManager::need_affix_));
  list.Add(u"NEEDAFFIX", false, flagged(&AffixManager::need_affix_));
  list.Add(u"COMPOUNDMIN", false, [this, fields](std::u16string_view line, HunspellReader&) {
    if (!NumberValue(line, compound_part_min_, *fields)) return false;
    // A minimum of 0 becomes 1. Load replaces nothing but -1, so this 1 is kept.
    if (compound_part_min_ <= 0) compound_part_min_ = 1;
    return true;
  });
  list.Add(u"COMPOUNDSYLLABLE", false, [this, fields](std::u16string_view line, HunspellReader&) {
    SplitFields(line, *fields);
    if (fields->size() < 2) return false;
    max_compound_syllable_ = ParseCardinal((*fields)[1]);
    // "COMPOUNDSYLLABLE 6 aeiou" gives 6 and those five vowels; with the number alone, the ten
    // listed here are used.
    compound_vowels_ = fields->size() > 2 ? std::u16string((*fields)[2]) : u"aeiouAEIOU";
    has_compound_vowels_ = true;
    return true;
  });
  list.Add(u"SYLLABLENUM", false,
           text(&AffixManager::syllable_num_, &AffixManager::has_syllable_num_));
  list.Add(u"WORDCHARS", false, text(&AffixManager::word_chars_, &AffixManager::has_word_chars_));
  list.Add(u"IGNORE", false, [this, fields](std::u16string_view line, HunspellReader&) {
    SplitFields(line, *fields);
    // An empty set stands for "not read yet". The affix tables remove these characters as they
    // read, so blocks that come before this line keep them.
    if (!words_.IgnoredChars().empty() || fields->size() < 2) return false;
    words_.SetIgnoredChars(std::u16string((*fields)[1]));
    return true;
  });
  list.Add(u"ICONV", false, block(input_convert_table_));
  list.Add(u"OCONV", false, block(output_convert_table_));
  list.Add(u"CHECKCOMPOUNDPATTERN", true, block(check_compound_pattern_table_));
  list.Add(u"COMPOUNDRULE", true, block(compound_rule_table_));
  list.Add(u"MAP", true, block(map_table_));
  list.Add(u"BREAK", true, block(break_table_));
  list.Add(u"LANG", false, [this, fields](std::u16string_view line, HunspellReader&) {
    SplitFields(line, *fields);
    if (fields->size() < 2) return false;
    int32_t language = LanguageCodeToId((*fields)[1]);
    // An unknown code leaves the language as it is and is not an error.
    if (language != 0) SetLanguage(language);
    return true;
  });
  list.Add(u"VERSION", false, [this](std::u16string_view line, HunspellReader&) {
    // 7 is the length of the keyword. The rest of the line is kept with its inner blanks, so
    // "VERSION 1.2 beta" gives "1.2 beta", and the bare keyword gives an empty version.
    std::u16string_view rest = line.size() > 7 ? line.substr(7) : std::u16string_view();
    while (!rest.empty() && (rest.front() == u' ' || rest.front() == u'\t')) rest.remove_prefix(1);
    version_.assign(rest);
    return true;
  });
  list.Add(u"NOSPLITSUGS", false, switched(&AffixManager::no_split_suggestions_));
  list.Add(u"MAXNGRAMSUGS", false, [this, fields](std::u16string_view line, HunspellReader&) {
    return NumberValue(line, max_ngram_suggestions_, *fields);
  });
  list.Add(u"FULLSTRIP", false, switched(&AffixManager::full_strip_));
  list.Add(u"SUGSWITHDOTS", false, switched(&AffixManager::suggestions_with_dots_));
  list.Add(u"KEEPCASE", false, flagged(&AffixManager::keep_case_));
  list.Add(u"SUBSTANDARD", false, flagged(&AffixManager::substandard_));
  list.Add(u"CHECKSHARPS", false, switched(&AffixManager::check_sharps_));
  list.Add(u"PHONE", false, block(phone_table_));
  // The aliases are stored in words_ and not in the table, so a local table is enough here and for
  // AM.
  list.Add(u"AF", true, [this](std::u16string_view line, HunspellReader& reader) {
    AffixFlagAliasesTable table(*this);
    return table.ReadData(line, reader);
  });
  // Affix blocks look up morphology by number while they are read, so this block has to come
  // before the ones that refer to it.
  list.Add(u"AM", true, [this](std::u16string_view line, HunspellReader& reader) {
    MorphologicAliasesTable table(*this, reader);
    return table.ReadData(line, reader);
  });
}

}  // namespace qw::hunspell
