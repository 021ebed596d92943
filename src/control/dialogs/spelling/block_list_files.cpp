/*
 * Reads and writes the two autocorrect lists, replacements and exceptions, as block-list XML. Both
 * go through one neutral entry type: a load clears the list, parses the whole stream into entries
 * and adds them one by one, while a save copies the list into entries and writes them in a single
 * pass. The overloads that take a path open or replace the file and hand its stream to the
 * overload for the same list.
 */
#include "control/dialogs/spelling/block_list_files.h"

#include <functional>
#include <string>
#include <vector>

#include "base/stream.h"
#include "base/utf.h"
#include "platform/xml/xml_reader.h"
#include "platform/xml/xml_writer.h"
#include "spelling/core/spell_checker_auto_correct_options.h"
#include "spelling/core/spell_checker_core.h"

namespace qw {
namespace {

constexpr std::string_view kRootName = "block-list:block-list";
constexpr std::string_view kAbbreviatedName = "abbreviated-name";
constexpr std::string_view kName = "name";
constexpr std::string_view kPrefix = "block-list";

// One entry of a block list: the text and, for replacement lists, the replacement.
struct BlockListEntry {
  std::u16string text;
  std::u16string replacement;
};

// Reads the entries under the top-level block-list root, in document order; none when the root
// has another name. Every child element counts, whatever its name.
std::vector<BlockListEntry> ReadBlockList(Stream& stream) {
  // The whole document is read first, then parsed from memory.
  const std::vector<uint8_t> bytes = stream.ReadToEnd();
  std::vector<BlockListEntry> entries;
  XmlReader reader(bytes);
  bool in_root = false;
  while (reader.Read()) {
    if (reader.NodeType() != XmlNodeType::Element) continue;
    // Depth 0 is the root and depth 1 its direct children. For root > block > note, the block
    // gives one entry and the note inside it none.
    if (reader.Depth() == 0) {
      in_root = reader.Name() == kRootName;
      // Leaving here skips the rest of a foreign document, so an XML error further on in it goes
      // unnoticed and the result is simply empty.
      if (!in_root) break;
      continue;
    }
    if (!in_root || reader.Depth() != 1) continue;
    BlockListEntry entry;
    // A missing attribute leaves its string empty and the entry is still added, so the number of
    // entries equals the number of child elements.
    if (auto value = reader.GetAttribute("block-list:abbreviated-name")) {
      entry.text = Utf8ToUtf16(*value);
    }
    if (auto value = reader.GetAttribute("block-list:name")) {
      entry.replacement = Utf8ToUtf16(*value);
    }
    entries.push_back(std::move(entry));
  }
  // Read() ends the loop on an error as well as at the end, so the state tells them apart. Entries
  // gathered before the error are dropped with the throw.
  if (reader.ReadState() == XmlReadState::Error) {
    throw SpellCheckerException(std::u16string(u"The word list is not a readable XML document."));
  }
  return entries;
}

void WriteBlockList(Stream& stream, const std::vector<BlockListEntry>& entries,
                    bool with_replacements) {
  // The XML is built in memory and reaches the stream in one write after the flush, so an
  // exception while building it leaves the stream untouched.
  std::string out;
  XmlWriter writer(out);
  writer.WriteStartDocument();
  writer.WriteStartElement(kPrefix, "block-list", kBlockListNamespace);
  for (const BlockListEntry& entry : entries) {
    writer.WriteStartElement(kPrefix, "block", kBlockListNamespace);
    writer.WriteAttribute(kPrefix, kAbbreviatedName, kBlockListNamespace,
                          Utf16ToUtf8(XmlWriter::RemoveInvalidXmlCharacters(entry.text)));
    if (with_replacements) {
      writer.WriteAttribute(kPrefix, kName, kBlockListNamespace,
                            Utf16ToUtf8(XmlWriter::RemoveInvalidXmlCharacters(entry.replacement)));
    }
    writer.WriteEndElement();
  }
  writer.Flush();
  stream.Write(out);
}

void LoadFile(const std::filesystem::path& file_name, const std::function<void(Stream&)>& load) {
  FileStream stream(file_name, FileStream::Mode::Read);
  load(stream);
}

}  // namespace

void LoadBlockList(SpellCheckerAutoCorrectReplacementList& list, Stream& stream) {
  // Cleared before parsing: when ReadBlockList throws, the list stays empty. No half-read document
  // gets in, because parsing ends before the first Add.
  list.Clear();
  for (const BlockListEntry& entry : ReadBlockList(stream)) list.Add(entry.text, entry.replacement);
}

void LoadBlockList(SpellCheckerAutoCorrectReplacementList& list,
                   const std::filesystem::path& file_name) {
  // The Stream argument selects the stream overload, so this does not call itself. The file is
  // opened before the list is cleared.
  LoadFile(file_name, [&list](Stream& stream) { LoadBlockList(list, stream); });
}

void SaveBlockList(const SpellCheckerAutoCorrectReplacementList& list, Stream& stream) {
  std::vector<BlockListEntry> entries;
  for (int32_t i = 0; i < list.Count(); ++i)
    entries.push_back({list.GetItem(i).Text(), list.GetItem(i).Replacement()});
  WriteBlockList(stream, entries, true);
}

void SaveBlockList(const SpellCheckerAutoCorrectReplacementList& list,
                   const std::filesystem::path& file_name) {
  SaveFileAtomically(file_name, [&list](Stream& stream) { SaveBlockList(list, stream); });
}

void LoadBlockList(SpellCheckerAutoCorrectExceptions& exceptions, Stream& stream) {
  exceptions.Clear();
  // Only the text counts here; a replacement found in the document is ignored.
  for (const BlockListEntry& entry : ReadBlockList(stream)) exceptions.Add(entry.text);
}

void LoadBlockList(SpellCheckerAutoCorrectExceptions& exceptions,
                   const std::filesystem::path& file_name) {
  LoadFile(file_name, [&exceptions](Stream& stream) { LoadBlockList(exceptions, stream); });
}

void SaveBlockList(const SpellCheckerAutoCorrectExceptions& exceptions, Stream& stream) {
  std::vector<std::u16string> texts;
  exceptions.PopulateExceptions(&texts);
  std::vector<BlockListEntry> entries;
  // The loop variable is a non-const reference so that each text can be moved out; texts is not
  // used afterwards.
  for (std::u16string& text : texts) entries.push_back({std::move(text), {}});
  WriteBlockList(stream, entries, false);
}

void SaveBlockList(const SpellCheckerAutoCorrectExceptions& exceptions,
                   const std::filesystem::path& file_name) {
  SaveFileAtomically(file_name,
                     [&exceptions](Stream& stream) { SaveBlockList(exceptions, stream); });
}

}  // namespace qw
