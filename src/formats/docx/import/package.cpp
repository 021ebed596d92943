#include "formats/docx/import/package.h"

#include <zip.h>

namespace qw::docx {

namespace {

zip_t* Archive(void* archive) { return static_cast<zip_t*>(archive); }

}  // namespace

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

std::unique_ptr<Package> Package::Open(std::span<const uint8_t> bytes, PackageLimits limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    return nullptr;
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    zip_source_free(source);
    return nullptr;
  }
  std::unique_ptr<Package> package(new Package());
  package->archive_ = archive;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || count > limits.max_entries) return nullptr;
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) continue;
    if ((stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0) continue;
    total += stat.size;
    if (total > limits.max_total_size) return nullptr;
    if ((stat.valid & ZIP_STAT_COMP_SIZE) != 0 && stat.size > (uint64_t{1} << 20) &&
        stat.size / std::max<uint64_t>(stat.comp_size, 1) > limits.max_ratio) {
      return nullptr;
    }
    package->names_.emplace_back(stat.name);
    package->index_.emplace(Key(stat.name), static_cast<uint64_t>(i));
  }
  return package;
}

Package::~Package() {
  if (archive_ != nullptr) zip_discard(Archive(archive_));
}

int32_t Package::CountPackageEntries() const {
  int32_t count = 0;
  for (const std::string& name : names_) {
    const std::string key = Key(name);
    if (key.find(".rels") != std::string::npos || key.find("document.xml") != std::string::npos) {
      ++count;
    }
  }
  return count;
}

bool Package::HasPart(std::string_view name) const { return index_.contains(Key(name)); }

std::optional<std::vector<uint8_t>> Package::ReadPart(std::string_view name) const {
  const auto it = index_.find(Key(name));
  if (it == index_.end()) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(Archive(archive_), it->second, 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(Archive(archive_), it->second, 0);
  if (file == nullptr) return std::nullopt;
  // The stated size was checked against the limits when the package was opened; the read stops
  // there whatever the compressed data holds.
  std::vector<uint8_t> bytes(stat.size);
  zip_int64_t read = 0;
  size_t done = 0;
  while (done < bytes.size() &&
         (read = zip_fread(file, bytes.data() + done, bytes.size() - done)) > 0) {
    done += static_cast<size_t>(read);
  }
  zip_fclose(file);
  if (read < 0) {
    // A damaged entry keeps what was inflated before the damage.
    bytes.resize(done);
  }
  bytes.resize(done);
  return bytes;
}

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
