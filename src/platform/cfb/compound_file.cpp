/*
 * Reads and writes compound files, which hold a tree of storages and streams in fixed-size sectors
 * linked by allocation tables. The reader's constructor checks the header, gathers the FAT, then
 * builds the directory and the mini stream's sector list from it; lookups then walk the entries by
 * index, and ReadStream follows one chain through the FAT or the mini FAT. The writer collects
 * nodes in memory, and Save numbers the sectors of the whole file before it writes a byte. Reader
 * and writer share the name comparison, and in both an entry's index is its directory slot, with
 * the root at 0.
 */
#include "platform/cfb/compound_file.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "base/byte_reader.h"
#include "base/stream.h"

namespace qw {

namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
// Caps sector_count_, so the marker values above it can never pass an index check as real sectors.
constexpr uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint32_t kDirectoryEntrySize = 128;
// Limits how deep storages nest inside storages, with the root at 0; it does not limit the height
// of a sibling tree.
constexpr int kMaxTreeDepth = 64;

[[noreturn]] void Damaged() { throw CompoundFileException(u"The compound file is damaged."); }

// The file's structures, read so that a field that runs short makes the whole file damaged.
ByteReader Fields(std::span<const uint8_t> bytes) {
  return ByteReader(bytes, ByteOrder::LittleEndian, &Damaged);
}

// MS-CFB compares names by upper-casing each UTF-16 code unit; the simple mapping of the Latin
// ranges covers the names office files use (the full table is a locale-free Unicode upper case).
char16_t UpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
  return c;
}

void Put16(std::vector<uint8_t>& out, size_t offset, uint16_t value) {
  out[offset] = static_cast<uint8_t>(value);
  out[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

// Length decides before content, so "b" sorts before "aa". A result of 0 means the same name apart
// from case, which is what lookups and the writer's duplicate check rely on.
int32_t CompareCompoundFileNames(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    const char16_t x = UpperUnit(a[i]);
    const char16_t y = UpperUnit(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

bool CompoundFileReader::HasSignature(std::span<const uint8_t> data) {
  return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

CompoundFileReader::CompoundFileReader(std::span<const uint8_t> data) : data_(data) {
  if (data.size() < 512 || !HasSignature(data)) Damaged();
  ByteReader header = Fields(data);
  const uint16_t major = header.U16At(26);
  const uint16_t shift = header.U16At(30);
  if (header.U16At(28) != 0xFFFE) Damaged();
  // The shift gives the sector size: 9 makes 512 bytes for version 3 and 12 makes 4096 for version
  // 4; other pairs are refused.
  if (!((major == 3 && shift == 9) || (major == 4 && shift == 12))) Damaged();
  sector_size_ = 1U << shift;
  if (header.U16At(32) != 6) Damaged();
  // The header fills a whole sector. What follows is rounded up to sectors: a file of 1025 bytes
  // with 512-byte sectors gives (1025 - 512 + 511) / 512 = 2.
  if (data.size() < sector_size_) Damaged();
  // A cut last sector still counts; its missing bytes read as zeros.
  sector_count_ = static_cast<uint32_t>(std::min<uint64_t>(
      (data.size() - sector_size_ + sector_size_ - 1) / sector_size_, kMaxRegularSector));
  mini_stream_cutoff_ = header.U32At(56);
  if (mini_stream_cutoff_ != 4096) Damaged();

  // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
  const uint32_t fat_sector_count = header.U32At(44);
  // Checked before the reserve, so a false count cannot ask for more memory than the file's size
  // warrants.
  if (fat_sector_count > sector_count_) Damaged();
  std::vector<uint32_t> fat_sectors;
  fat_sectors.reserve(fat_sector_count);
  for (uint32_t i = 0; i < 109 && fat_sectors.size() < fat_sector_count; ++i) {
    fat_sectors.push_back(header.U32At(76 + 4 * i));
  }
  uint32_t difat = header.U32At(68);
  const uint32_t per_difat = sector_size_ / 4 - 1;
  std::vector<bool> seen(sector_count_, false);
  while (fat_sectors.size() < fat_sector_count) {
    // The end marker lies above sector_count_, so a chain that ends before the promised count is
    // damaged too, as is one that returns to a sector.
    if (difat >= sector_count_ || seen[difat]) Damaged();
    seen[difat] = true;
    ByteReader sector = Fields(Sector(difat));
    for (uint32_t i = 0; i < per_difat && fat_sectors.size() < fat_sector_count; ++i) {
      fat_sectors.push_back(sector.U32At(4 * i));
    }
    difat = sector.U32At(4 * per_difat);
  }
  fat_.reserve(static_cast<size_t>(fat_sector_count) * (sector_size_ / 4));
  // The FAT sectors are joined in DIFAT order, so that fat_[n] is the successor of sector n.
  for (const uint32_t index : fat_sectors) {
    if (index >= sector_count_) Damaged();
    ByteReader sector = Fields(Sector(index));
    for (uint32_t i = 0; i < sector_size_ / 4; ++i) fat_.push_back(sector.U32());
  }
  // Needs the complete FAT to follow the directory's chain, and must come before entries_[0] is
  // used below.
  ReadDirectory();

  const uint32_t mini_fat_start = header.U32At(60);
  if (mini_fat_start != kEndOfChain && mini_fat_start != kFreeSector) {
    for (const uint32_t index : Chain(fat_, mini_fat_start, sector_count_)) {
      ByteReader sector = Fields(Sector(index));
      for (uint32_t i = 0; i < sector_size_ / 4; ++i) mini_fat_.push_back(sector.U32());
    }
  }
  // The root entry's chain holds the mini stream. Its sector list is kept so that ReadStream can
  // find a mini sector by division instead of walking the chain.
  if (entries_[0].start_sector != kEndOfChain && entries_[0].size > 0) {
    mini_stream_sectors_ = Chain(fat_, entries_[0].start_sector, sector_count_);
  }
}

// Returns a view into data_, shorter than sector_size_ when the file is cut in its last sector.
// Sector 0 follows the header, hence the + 1.
std::span<const uint8_t> CompoundFileReader::Sector(uint32_t index) const {
  const uint64_t offset = (static_cast<uint64_t>(index) + 1) * sector_size_;
  if (index >= sector_count_ || offset >= data_.size()) Damaged();
  return data_.subspan(offset, std::min<uint64_t>(sector_size_, data_.size() - offset));
}

// Collects the slot numbers from start up to the end marker; a start that already is the end
// marker gives an empty chain.
std::vector<uint32_t> CompoundFileReader::Chain(const std::vector<uint32_t>& table, uint32_t start,
                                                uint64_t limit) const {
  // A chain visits each slot at most once; more steps than the table has slots is a loop.
  std::vector<uint32_t> chain;
  std::vector<bool> seen(table.size(), false);
  uint32_t current = start;
  while (current != kEndOfChain) {
    if (current >= table.size() || seen[current] || chain.size() >= limit) Damaged();
    seen[current] = true;
    chain.push_back(current);
    current = table[current];
  }
  return chain;
}

// Works in two passes: first the slots are read flat, so that links can point forward, then the
// sibling links are turned into a children list for each storage reached from the root.
void CompoundFileReader::ReadDirectory() {
  const std::vector<uint32_t> sectors = Chain(fat_, Fields(data_).U32At(48), sector_count_);
  const uint32_t per_sector = sector_size_ / kDirectoryEntrySize;
  for (const uint32_t index : sectors) {
    ByteReader sector = Fields(Sector(index));
    // A cut last sector holds the entries that are there in whole.
    for (uint32_t i = 0; i < per_sector && sector.Has(kDirectoryEntrySize); ++i) {
      ByteReader raw = sector.SubReader(kDirectoryEntrySize);
      CompoundFileEntry entry;
      const uint8_t type = raw.U8At(66);
      const uint16_t name_bytes = raw.U16At(64);
      // The stored length is in bytes and includes the terminating zero: "Root Entry" has 22, and
      // the loop stops after 10 code units. A length outside 2 to 64 leaves the name empty.
      if (type != 0 && name_bytes >= 2 && name_bytes <= 64) {
        for (uint16_t k = 0; k + 2 < name_bytes; k += 2) {
          entry.name.push_back(static_cast<char16_t>(raw.U16At(k)));
        }
      }
      entry.is_storage = type == 1 || type == 5;
      entry.start_sector = raw.U32At(116);
      entry.size = sector_size_ == 512 ? raw.U32At(120) : raw.U64At(120);
      if (type == 0) entry.size = 0;
      // Free slots are stored as well, without links, because links are slot numbers and must
      // match the index in entries_.
      entries_.push_back(std::move(entry));
      left_.push_back(type == 0 ? kNoStream : raw.U32At(68));
      right_.push_back(type == 0 ? kNoStream : raw.U32At(72));
      child_.push_back(type == 1 || type == 5 ? raw.U32At(76) : kNoStream);
    }
  }
  // The first entry is the root storage; a first sector too short to hold it is damaged.
  if (entries_.empty() || sectors.empty() || Fields(Sector(sectors[0])).U8At(66) != 5) Damaged();
  // Each entry belongs to one storage only: a tree that reaches an entry twice is damaged.
  std::vector<bool> placed(entries_.size(), false);
  placed[0] = true;
  std::vector<std::pair<uint32_t, int>> storages = {{0, 0}};
  while (!storages.empty()) {
    const auto [storage, depth] = storages.back();
    storages.pop_back();
    if (depth > kMaxTreeDepth) Damaged();
    // In-order walk of the sibling tree, iterative, each node once.
    std::vector<uint32_t> stack;
    uint32_t node = child_[storage];
    while (node != kNoStream || !stack.empty()) {
      while (node != kNoStream) {
        // Marking on the way down stops both a cycle and a node shared by two trees before it is
        // pushed, which bounds the walk by the number of entries.
        if (node >= entries_.size() || placed[node]) Damaged();
        placed[node] = true;
        stack.push_back(node);
        node = left_[node];
      }
      node = stack.back();
      stack.pop_back();
      // The left subtree is done at this point, so children are appended in tree order. Nested
      // storages wait in storages rather than being walked by recursion.
      entries_[storage].children.push_back(node);
      if (entries_[node].is_storage) storages.emplace_back(node, depth + 1);
      node = right_[node];
    }
  }
}

// Scans the children one by one instead of following the search tree, so a file whose siblings are
// in the wrong order can still be read. A stream has no children and so gives none.
std::optional<uint32_t> CompoundFileReader::FindChild(uint32_t storage,
                                                      std::u16string_view name) const {
  if (storage >= entries_.size()) return std::nullopt;
  for (const uint32_t child : entries_[storage].children) {
    if (CompareCompoundFileNames(entries_[child].name, name) == 0) return child;
  }
  return std::nullopt;
}

// Takes one name per turn: "a/b" looks up a under the root, then b under a. An empty path gives
// the root, and a single trailing slash is ignored because nothing remains after it.
std::optional<uint32_t> CompoundFileReader::Find(std::u16string_view path) const {
  uint32_t current = 0;
  while (!path.empty()) {
    const size_t slash = path.find(u'/');
    const std::u16string_view name = path.substr(0, slash);
    const std::optional<uint32_t> child = FindChild(current, name);
    if (!child) return std::nullopt;
    current = *child;
    path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
  }
  return current;
}

std::vector<uint8_t> CompoundFileReader::ReadStream(uint32_t entry) const {
  if (entry >= entries_.size() || entries_[entry].is_storage) Damaged();
  const CompoundFileEntry& item = entries_[entry];
  std::vector<uint8_t> out;
  if (item.size == 0) return out;
  const bool mini = item.size < mini_stream_cutoff_;
  const uint32_t unit = mini ? mini_sector_size_ : sector_size_;
  const std::vector<uint32_t> chain = mini ? Chain(mini_fat_, item.start_sector, mini_fat_.size())
                                           : Chain(fat_, item.start_sector, sector_count_);
  // The stored size may not exceed what its chain holds; allocation follows the chain.
  if (item.size > static_cast<uint64_t>(chain.size()) * unit) Damaged();
  out.reserve(item.size);
  for (const uint32_t index : chain) {
    std::span<const uint8_t> bytes;
    if (mini) {
      // The mini stream is itself spread over ordinary sectors. With 512-byte sectors, mini sector
      // 9 starts at 576, which is offset 64 in the mini stream's second sector.
      const uint64_t offset = static_cast<uint64_t>(index) * mini_sector_size_;
      const uint64_t sector = offset / sector_size_;
      if (sector >= mini_stream_sectors_.size()) Damaged();
      const std::span<const uint8_t> host = Sector(mini_stream_sectors_[sector]);
      const size_t within = offset % sector_size_;
      if (within >= host.size()) Damaged();
      bytes = host.subspan(within, std::min<size_t>(mini_sector_size_, host.size() - within));
    } else {
      bytes = Sector(index);
    }
    // Limits the last piece to what is left: with 512-byte sectors, 5000 bytes take 9 full sectors
    // and 392 bytes of the tenth. Where the file is cut, zeros fill the gap.
    const size_t wanted = std::min<uint64_t>(unit, item.size - out.size());
    out.insert(out.end(), bytes.begin(), bytes.begin() + std::min(wanted, bytes.size()));
    out.resize(out.size() + (wanted - std::min(wanted, bytes.size())), 0);
    if (out.size() >= item.size) break;
  }
  return out;
}

CompoundFileWriter::CompoundFileWriter() {
  Node root;
  root.name = u"Root Entry";
  root.is_storage = true;
  nodes_.push_back(std::move(root));
}

// Returns the existing child when the name matches apart from case, otherwise appends a node. The
// limit of 31 leaves room for the terminating zero in the 64-byte name field.
size_t CompoundFileWriter::ChildNamed(size_t parent, std::u16string_view name, bool is_storage) {
  for (const size_t child : nodes_[parent].children) {
    if (CompareCompoundFileNames(nodes_[child].name, name) == 0) return child;
  }
  if (name.empty() || name.size() > 31) {
    throw CompoundFileException(u"A compound-file name must have 1 to 31 characters.");
  }
  Node node;
  node.name = std::u16string(name);
  node.is_storage = is_storage;
  // This may move the nodes in memory, so nodes are passed around as indexes, not references.
  nodes_.push_back(std::move(node));
  nodes_[parent].children.push_back(nodes_.size() - 1);
  return nodes_.size() - 1;
}

size_t CompoundFileWriter::StorageAt(std::u16string_view path, bool create_last) {
  size_t current = 0;
  while (!path.empty()) {
    const size_t slash = path.find(u'/');
    if (slash == std::u16string_view::npos && !create_last) break;
    current = ChildNamed(current, path.substr(0, slash), true);
    path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
  }
  return current;
}

// Splits at the last slash: "a/b/c" puts stream c under storage a/b. Adding the same stream path
// again replaces its data.
void CompoundFileWriter::AddStream(std::u16string_view path, std::vector<uint8_t> data) {
  const size_t slash = path.rfind(u'/');
  const size_t parent =
      slash == std::u16string_view::npos ? 0 : StorageAt(path.substr(0, slash), true);
  const std::u16string_view name =
      slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  const size_t node = ChildNamed(parent, name, false);
  nodes_[node].data = std::move(data);
}

std::vector<uint8_t> CompoundFileWriter::Save() const {
  MemoryStream out;
  Save(out);
  return out.TakeData();
}

void CompoundFileWriter::Save(Stream& output) const {
  constexpr uint32_t kSector = 512;
  constexpr uint32_t kMini = 64;
  constexpr uint32_t kPerFat = kSector / 4;
  const size_t count = nodes_.size();

  // Small streams go to the mini stream, the others to sectors of their own.
  std::vector<uint8_t> mini_stream;
  std::vector<uint32_t> mini_fat;
  std::vector<uint32_t> start(count, kEndOfChain);
  std::vector<uint32_t> big_sectors(count, 0);
  uint32_t next_sector = 0;
  for (size_t i = 1; i < count; ++i) {
    const Node& node = nodes_[i];
    if (node.is_storage || node.data.empty()) continue;
    if (node.data.size() < 4096) {
      const uint32_t first = static_cast<uint32_t>(mini_fat.size());
      // A stream of 100 bytes takes 2 mini sectors, linked in the mini FAT; the resize adds 28
      // zero bytes so that the next stream starts on a mini sector boundary.
      const uint32_t units = static_cast<uint32_t>((node.data.size() + kMini - 1) / kMini);
      for (uint32_t k = 0; k < units; ++k) {
        mini_fat.push_back(k + 1 < units ? first + k + 1 : kEndOfChain);
      }
      mini_stream.insert(mini_stream.end(), node.data.begin(), node.data.end());
      mini_stream.resize(static_cast<size_t>(mini_fat.size()) * kMini, 0);
      start[i] = first;
    } else {
      big_sectors[i] = static_cast<uint32_t>((node.data.size() + kSector - 1) / kSector);
      start[i] = next_sector;
      next_sector += big_sectors[i];
    }
  }
  const uint32_t start_of_tail = next_sector;
  const uint32_t mini_stream_start = mini_stream.empty() ? kEndOfChain : next_sector;
  const uint32_t mini_stream_sectors =
      static_cast<uint32_t>((mini_stream.size() + kSector - 1) / kSector);
  next_sector += mini_stream_sectors;
  const uint32_t mini_fat_start = mini_fat.empty() ? kEndOfChain : next_sector;
  const uint32_t mini_fat_sectors =
      static_cast<uint32_t>((mini_fat.size() * 4 + kSector - 1) / kSector);
  next_sector += mini_fat_sectors;
  const uint32_t directory_start = next_sector;
  const uint32_t directory_sectors = static_cast<uint32_t>((count + 3) / 4);
  next_sector += directory_sectors;
  // The FAT covers every sector, its own and the DIFAT's included.
  uint32_t fat_sectors = 0;
  uint32_t difat_sectors = 0;
  // Adding FAT sectors can itself call for more, so the counts are recomputed until they settle.
  // With 128 other sectors, 1 FAT sector makes 129, which needs 2, and 130 still needs 2. Beyond
  // the header's 109 numbers, a DIFAT sector takes 127 more.
  for (;;) {
    const uint32_t total = next_sector + fat_sectors + difat_sectors;
    const uint32_t need_fat = (total + kPerFat - 1) / kPerFat;
    const uint32_t need_difat = need_fat > 109 ? (need_fat - 109 + kPerFat - 2) / (kPerFat - 1) : 0;
    if (need_fat == fat_sectors && need_difat == difat_sectors) break;
    fat_sectors = need_fat;
    difat_sectors = need_difat;
  }
  const uint32_t fat_start = next_sector;
  const uint32_t difat_start = fat_start + fat_sectors;
  const uint32_t total = difat_start + difat_sectors;

  std::vector<uint32_t> fat(static_cast<size_t>(fat_sectors) * kPerFat, kFreeSector);
  auto chain = [&](uint32_t first, uint32_t length) {
    for (uint32_t k = 0; k < length; ++k)
      fat[first + k] = k + 1 < length ? first + k + 1 : kEndOfChain;
  };
  for (size_t i = 1; i < count; ++i) {
    if (big_sectors[i] > 0) chain(start[i], big_sectors[i]);
  }
  if (mini_stream_sectors > 0) chain(mini_stream_start, mini_stream_sectors);
  if (mini_fat_sectors > 0) chain(mini_fat_start, mini_fat_sectors);
  chain(directory_start, directory_sectors);
  for (uint32_t k = 0; k < fat_sectors; ++k) fat[fat_start + k] = kFatSector;
  for (uint32_t k = 0; k < difat_sectors; ++k) fat[difat_start + k] = kDifatSector;

  // The streams' own sectors come first and are written straight from the streams; the header
  // and the sectors after them (mini stream, mini FAT, directory, FAT, DIFAT) are built here, so
  // the file never stands in memory beside its streams.
  std::vector<uint8_t> header(kSector, 0);
  std::vector<uint8_t> out(static_cast<size_t>(total - start_of_tail) * kSector, 0);
  // out begins at sector start_of_tail, not at the header, so sector numbers are shifted before
  // they index it; a lower number would wrap.
  auto sector_offset = [start_of_tail](uint32_t index) {
    return static_cast<size_t>(index - start_of_tail) * kSector;
  };
  std::memcpy(header.data(), kSignature, 8);
  Put16(header, 24, 0x3E);
  Put16(header, 26, 3);
  Put16(header, 28, 0xFFFE);
  Put16(header, 30, 9);
  Put16(header, 32, 6);
  Put32(header, 44, fat_sectors);
  Put32(header, 48, directory_start);
  // Must equal the limit that sorted the streams above, or a reader would look for a stream in the
  // wrong table.
  Put32(header, 56, 4096);
  Put32(header, 60, mini_fat_start);
  Put32(header, 64, mini_fat_sectors);
  Put32(header, 68, difat_sectors > 0 ? difat_start : kEndOfChain);
  Put32(header, 72, difat_sectors);
  for (uint32_t k = 0; k < 109; ++k)
    Put32(header, 76 + 4 * k, k < fat_sectors ? fat_start + k : kFreeSector);
  for (uint32_t d = 0; d < difat_sectors; ++d) {
    const size_t base = sector_offset(difat_start + d);
    for (uint32_t k = 0; k < kPerFat - 1; ++k) {
      // Numbering goes on where the header's 109 slots stop: DIFAT sector 0 starts at FAT sector
      // 109, DIFAT sector 1 at 236.
      const uint32_t fat_index = 109 + d * (kPerFat - 1) + k;
      Put32(out, base + 4 * k, fat_index < fat_sectors ? fat_start + fat_index : kFreeSector);
    }
    Put32(out, base + 4 * (kPerFat - 1), d + 1 < difat_sectors ? difat_start + d + 1 : kEndOfChain);
  }
  if (!mini_stream.empty()) {
    std::memcpy(out.data() + sector_offset(mini_stream_start), mini_stream.data(),
                mini_stream.size());
  }
  for (size_t k = 0; k < mini_fat.size(); ++k) {
    Put32(out, sector_offset(mini_fat_start) + 4 * k, mini_fat[k]);
  }
  for (size_t k = 0; k < fat.size(); ++k) Put32(out, sector_offset(fat_start) + 4 * k, fat[k]);

  // Siblings form a balanced binary search tree in MS-CFB name order, all black except an
  // incomplete last level (red), which keeps the red-black rules readers may check.
  std::vector<uint32_t> left(count, kNoStream), right(count, kNoStream), child(count, kNoStream);
  std::vector<uint8_t> colour(count, 1);
  for (size_t i = 0; i < count; ++i) {
    std::vector<size_t> sorted = nodes_[i].children;
    if (sorted.empty()) continue;
    std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
      return CompareCompoundFileNames(nodes_[a].name, nodes_[b].name) < 0;
    });
    int max_depth = 0;
    while ((size_t{1} << (max_depth + 1)) - 1 < sorted.size()) ++max_depth;
    const bool complete = (size_t{1} << (max_depth + 1)) - 1 == sorted.size();
    // Picks the middle of the sorted range as the subtree's root, which keeps the tree balanced.
    // Five children give max_depth 2: the third is the top, the second and fifth sit below it, and
    // the first and fourth are red on the last level.
    std::function<uint32_t(size_t, size_t, int)> build = [&](size_t lo, size_t hi, int depth) {
      if (lo >= hi) return kNoStream;
      const size_t mid = lo + (hi - lo) / 2;
      const auto node = static_cast<uint32_t>(sorted[mid]);
      left[node] = build(lo, mid, depth + 1);
      right[node] = build(mid + 1, hi, depth + 1);
      colour[node] = (!complete && depth == max_depth) ? 0 : 1;
      return node;
    };
    child[i] = build(0, sorted.size(), 0);
  }
  for (uint32_t slot = 0; slot < directory_sectors * 4; ++slot) {
    const size_t base = sector_offset(directory_start) + static_cast<size_t>(slot) * 128;
    // Slots that pad the last directory sector stay zero, type included, apart from the links,
    // which must say none because 0 would name the root.
    if (slot >= count) {
      Put32(out, base + 68, kNoStream);
      Put32(out, base + 72, kNoStream);
      Put32(out, base + 76, kNoStream);
      continue;
    }
    const Node& node = nodes_[slot];
    for (size_t k = 0; k < node.name.size(); ++k) Put16(out, base + 2 * k, node.name[k]);
    Put16(out, base + 64, static_cast<uint16_t>((node.name.size() + 1) * 2));
    out[base + 66] = slot == 0 ? 5 : (node.is_storage ? 1 : 2);
    out[base + 67] = slot == 0 ? 1 : colour[slot];
    Put32(out, base + 68, left[slot]);
    Put32(out, base + 72, right[slot]);
    Put32(out, base + 76, child[slot]);
    if (slot == 0) {
      Put32(out, base + 116, mini_stream_start);
      Put32(out, base + 120, static_cast<uint32_t>(mini_stream.size()));
    } else if (!node.is_storage) {
      Put32(out, base + 116, start[slot]);
      Put32(out, base + 120, static_cast<uint32_t>(node.data.size()));
    }
  }
  // The file's last byte first: a stream that grows as it is written takes its whole size once.
  const int64_t first = output.Position();
  // total leaves out the header, hence the + 1. out holds at least a directory and a FAT sector,
  // so out.back() exists; the byte is written again with the rest.
  output.SetPosition(first + (static_cast<int64_t>(total) + 1) * kSector - 1);
  output.Write(std::span(&out.back(), 1));
  output.SetPosition(first);
  output.Write(header);
  const std::vector<uint8_t> padding(kSector, 0);
  // Must go through the nodes in the same order as the loop that assigned start, because nothing
  // here seeks to a stream's sector. A stream of 5000 bytes has 10 sectors and gets 120 bytes of
  // padding.
  for (size_t i = 1; i < count; ++i) {
    if (big_sectors[i] == 0) continue;
    const std::vector<uint8_t>& data = nodes_[i].data;
    output.Write(data);
    output.Write(
        std::span(padding).first(static_cast<size_t>(big_sectors[i]) * kSector - data.size()));
  }
  output.Write(out);
}

}  // namespace qw
