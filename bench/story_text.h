// Text for the model benchmarks: pages of ordinary paragraphs, each ending in "\r\n".
#pragma once

#include <cstddef>
#include <string>

namespace qw {

inline constexpr int kBenchParagraphsPerPage = 40;

inline std::u16string PagesOfText(int pages) {
  const std::u16string paragraph =
      u"The quick brown fox jumps over the lazy dog; pack my box with five dozen jugs.\r\n";
  std::u16string text;
  text.reserve(paragraph.size() * kBenchParagraphsPerPage * static_cast<size_t>(pages));
  for (int i = 0; i < kBenchParagraphsPerPage * pages; ++i) text += paragraph;
  return text;
}

}  // namespace qw
