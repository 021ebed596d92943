// Small DOCX packages built in memory for the reader's tests.
#pragma once

#include <zip.h>

#include <map>
#include <string>
#include <vector>

namespace qw::docx::testing {

// `stored`: entries are not compressed, so a test can find and change their bytes.
inline std::vector<uint8_t> MakeZip(const std::map<std::string, std::string>& entries,
                                    bool stored = false) {
  // libzip writes into a growable memory source, so no temporary file is needed.
  // zip_open_from_source takes over one reference to `buffer` and zip_close drops it;
  // zip_source_keep adds the second reference that keeps the finished bytes readable below.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& [name, content] : entries) {
    // The last argument 0 leaves the content's memory with the caller. libzip reads it at
    // zip_close, so `entries` must stay alive and unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_OVERWRITE);
    if (stored && index >= 0)
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // Closing is what writes the entries and the central directory into `buffer`; reading before it
  // would find no archive.
  zip_close(archive);
  std::vector<uint8_t> bytes;
  if (zip_source_open(buffer) == 0) {
    uint8_t chunk[4096];
    zip_int64_t read;
    // A read answers 0 at the end and a negative number on failure, and both end the loop.
    while ((read = zip_source_read(buffer, chunk, sizeof chunk)) > 0) {
      bytes.insert(bytes.end(), chunk, chunk + read);
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// The body goes in unescaped, so a test can also pass broken XML. Prefixes other than w, r, mc,
// wps and w14 must be declared in the body itself.
inline std::string DocumentXml(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
         "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\">"
         "<w:body>" +
         body + "</w:body></w:document>";
}

inline std::string PackageRels(const std::string& target) {
  return "<?xml version=\"1.0\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
         "Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"" +
         target + "\"/></Relationships>";
}

// The package has no word/_rels/document.xml.rels, so an r:id in the body has no relationship to
// resolve to; tests that need one call MakeZip themselves.
inline std::vector<uint8_t> MakeDocx(const std::string& body) {
  return MakeZip({{"_rels/.rels", PackageRels("word/document.xml")},
                  {"word/document.xml", DocumentXml(body)}});
}

}  // namespace qw::docx::testing
