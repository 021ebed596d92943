/*
 * Opens a ZIP archive, indexes its files under normalized names and extracts a part when it is
 * asked for. Open builds the index once. HasPart and ReadPart then put their names through the
 * same Key, so a lookup matches however the caller spells it. ResolveTarget works on text alone
 * and yields a name ReadPart accepts.
 */
#include "formats/docx/import/package.h"

#include "base/format.h"
#include "base/messages.h"
#include "base/utf.h"

namespace qw::docx {

// Lowers ASCII letters only; other bytes stay as they are. "\Word\Document.xml" becomes
// "word/document.xml".
std::string Package::Key(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (char c : name) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    key.push_back(c);
  }
  while (!key.empty() && key.front() == '/') key.erase(key.begin());
  return key;
}

Package::Package(std::unique_ptr<ZipReader> archive) : archive_(std::move(archive)) {
  for (int32_t i = 0; i < archive_->EntryCount(); ++i) {
    const ZipEntryInfo& entry = archive_->Entry(i);
    if (entry.is_directory) continue;
    // emplace keeps the first entry and reports the second, so "A.xml" and "a.xml" collide here.
    if (!index_.emplace(Key(entry.name), i).second) {
      throw ZipException(
          Format(Str(StringId::OpenXmlExceptionDuplicateEntry), Utf8ToUtf16(entry.name)));
    }
  }
}

std::unique_ptr<Package> Package::Open(std::vector<uint8_t> bytes, const ZipLimits& limits,
                                       std::u16string* reason) {
  try {
    // The constructor is private, which make_unique cannot reach. Its duplicate error is caught
    // below along with those of the reader.
    return std::unique_ptr<Package>(
        new Package(std::make_unique<ZipReader>(std::move(bytes), limits)));
  } catch (const ZipException& e) {
    if (reason) *reason = e.Message();
    return nullptr;
  }
}

Package::~Package() = default;

int32_t Package::CountPackageEntries() const {
  int32_t count = 0;
  for (const auto& [key, index] : index_) {
    // Keys are already lower case. A name with both marks, such as "word/_rels/document.xml.rels",
    // counts once.
    if (key.find(".rels") != std::string::npos || key.find("document.xml") != std::string::npos) {
      ++count;
    }
  }
  return count;
}

bool Package::HasPart(std::string_view name) const { return index_.contains(Key(name)); }

std::optional<std::vector<uint8_t>> Package::ReadPart(std::string_view name,
                                                      std::u16string* damage) const {
  const auto it = index_.find(Key(name));
  if (it == index_.end()) return std::nullopt;
  try {
    return archive_->ReadEntry(it->second);
  } catch (const ZipException& e) {
    if (damage) *damage = e.Message();
    return std::nullopt;
  }
}

// From "word", "../media/a.png" gives "media/a.png", while "../../a.png" climbs past the root and
// gives none. A target with a leading slash ignores the base folder.
std::optional<std::string> Package::ResolveTarget(std::string_view base_folder,
                                                  std::string_view target) {
  std::string path;
  if (!target.empty() && (target.front() == '/' || target.front() == '\\')) {
    path = std::string(target);
  } else {
    path = std::string(base_folder) + "/" + std::string(target);
  }
  std::vector<std::string> segments;
  size_t start = 0;
  // The bound includes path.size(), so the last segment is taken too; start then passes the end
  // and the loop stops.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const std::string& segment : segments) {
    if (!resolved.empty()) resolved += '/';
    resolved += segment;
  }
  return resolved;
}

}  // namespace qw::docx
