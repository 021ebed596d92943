// Outputs of the pdfgen measuring tool. Each output is one function that writes one file; the
// table in pdfgen.cpp lists them, and the tool measures each call.
#pragma once

#include <filesystem>

namespace qw::pdf::pdfgen {

struct Context {
  std::filesystem::path out_dir;
};

void WriteTextPdf(const Context& context, const std::filesystem::path& path);
void WriteBigPdf(const Context& context, const std::filesystem::path& path);
void WriteImagesPdf(const Context& context, const std::filesystem::path& path);
void WriteEncryptedPdf(const Context& context, const std::filesystem::path& path);
void WriteSignedPdf(const Context& context, const std::filesystem::path& path);

}  // namespace qw::pdf::pdfgen
