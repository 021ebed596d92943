// Our accept/reject decisions against the `hunspell` command on the same dictionary, over words
// of the test corpus and forms made from the dictionaries' own words. The command is a black
// box: it runs with an argument vector and only its output is read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unicode/uchar.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "hunspell_test_support.h"
#include "spelling/dictionaries/affix_dictionaries.h"
#include "spelling/dictionaries/test_host.h"
#include "spelling/text/text_utils.h"

namespace qw::hunspell {
namespace {

namespace fs = std::filesystem;

const fs::path kDictionaryDir = "/usr/share/hunspell";

// A missing file is recorded as a failure and yields an empty vector; the caller runs on.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "missing file " << path;
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// Runs `hunspell -d <dictionary> -i utf-8 -l` on the words and returns the lines it prints.
std::set<std::string> HunspellMisspelt(const std::string& dictionary,
                                       const std::vector<std::string>& words) {
  // The name contains the dictionary's own, such as hunspell_oracle_en_US.txt, so the comparisons
  // do not overwrite each other's input.
  const fs::path input = fs::path(QW_BINARY_DIR) /
                         ("hunspell_oracle_" + fs::path(dictionary).filename().string() + ".txt");
  {
    // The inner block closes the stream, so all words are on disk before the child opens the file.
    std::ofstream out(input, std::ios::binary | std::ios::trunc);
    for (const std::string& word : words) out << word << '\n';
  }
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    // The child reads its words from a file and not from a second pipe. The parent then only has
    // to read, and the two cannot block each other with full pipes.
    FILE* in = std::freopen(input.c_str(), "rb", stdin);
    if (in == nullptr) _exit(126);
    // Standard output now refers to the pipe, so both original descriptors can be closed.
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    char* const argv[] = {const_cast<char*>("hunspell"),
                          const_cast<char*>("-d"),
                          const_cast<char*>(dictionary.c_str()),
                          const_cast<char*>("-i"),
                          const_cast<char*>("utf-8"),
                          const_cast<char*>("-l"),
                          nullptr};
    // The command gets this one variable and nothing of the caller's environment, so local
    // settings cannot change its answers.
    char* const envp[] = {const_cast<char*>("LC_ALL=C.UTF-8"), nullptr};
    execve("/usr/bin/hunspell", argv, envp);
    // Reached only if execve fails. _exit skips the exit handlers and the buffered output that the
    // child inherited from the test process. Like 126 above, the code is not zero, so the parent's
    // status check fails.
    _exit(127);
  }
  // The parent must give up its own writing end; otherwise read would never report the end of the
  // output and the loop would hang.
  close(pipe_fds[1]);
  std::string output;
  char buffer[65536];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
    output.append(buffer, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  // Waiting comes after reading, because a child with more output than the pipe holds cannot exit
  // until someone reads it.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "hunspell did not run";
  std::set<std::string> misspelt;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    // The last line may lack its line feed; it then ends with the output. Empty lines are skipped.
    if (end == std::string::npos) end = output.size();
    if (end > start) misspelt.insert(output.substr(start, end - start));
    start = end + 1;
  }
  return misspelt;
}

// Latin-script words (letters with an apostrophe inside) of the corpus's plain texts.
void AddCorpusWords(std::set<std::u16string>& words, bool apostrophes, size_t step) {
  const fs::path corpus = fs::path(QW_CORPUS_DIR);
  // ASSERT_ macros return only from the current function, so on failure the calling test continues
  // with the words it has.
  ASSERT_TRUE(fs::exists(corpus)) << "missing corpus " << corpus;
  for (const char* folder : {"txt", "reference/txt"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus / folder)) {
      std::vector<uint8_t> bytes = ReadFile(entry.path());
      std::u16string text =
          Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      std::u16string word;
      size_t seen = 0;
      // Ends the current word: closing apostrophes are cut, so "dogs'" becomes "dogs", and every
      // step-th word is kept. Because of the short circuit, seen counts only words that are not
      // empty and shorter than 40; with step 3 the words 0, 3 and 6 of each file are taken.
      auto flush = [&] {
        while (!word.empty() && word.back() == u'\'') word.pop_back();
        if (!word.empty() && word.size() < 40 && seen++ % step == 0) words.insert(word);
        word.clear();
      };
      for (char16_t c : text) {
        // 0x24F is the end of the Latin Extended-B block. 0xD7 and 0xF7 are the multiplication and
        // division signs, which lie among the accented letters.
        bool latin_letter = c <= 0x24F && u_isalpha(c) && c != 0xD7 && c != 0xF7;
        // An apostrophe is taken only after a letter, so an opening quote does not become part of
        // the word.
        if (latin_letter || (apostrophes && c == u'\'' && !word.empty())) {
          word.push_back(c);
        } else {
          flush();
        }
      }
      // A text that ends in a letter has no separator after its last word, so it is flushed here.
      flush();
    }
  }
}

// Every k-th word of the dictionary with case variants, common endings and a swapped letter.
void AddDictionaryForms(std::set<std::u16string>& words, const fs::path& dic, size_t step,
                        std::initializer_list<std::u16string_view> endings) {
  std::vector<uint8_t> bytes = ReadFile(dic);
  std::u16string text =
      Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  size_t line_number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string_view line = std::u16string_view(text).substr(start, end - start);
    start = end + 1;
    if (line_number++ == 0 || line_number % step != 0) continue;
    // Cuts off the flags and any description: "work/AB" gives "work". Without a separator the
    // whole line remains.
    std::u16string stem(line.substr(0, line.find_first_of(u"/\t ")));
    if (stem.empty() || !std::all_of(stem.begin(), stem.end(),
                                     [](char16_t c) { return c <= 0x24F && u_isalpha(c); }))
      continue;
    words.insert(stem);
    words.insert(ToUpper(stem));
    words.insert(Capitalize(stem));
    for (std::u16string_view ending : endings) words.insert(stem + std::u16string(ending));
    if (stem.size() > 3) {
      std::u16string swapped = stem;
      // Swaps the second and third letters, as in "work" to "wrok". If they are equal the stem
      // stays as it is, and the set absorbs the duplicate.
      std::swap(swapped[1], swapped[2]);
      words.insert(swapped);
    }
  }
}

void CompareWithOracle(const std::string& name, const std::set<std::u16string>& words) {
  ASSERT_TRUE(fs::exists("/usr/bin/hunspell")) << "the hunspell command is missing";
  bool ok = false;
  HunspellContent content(1033);
  ok = content
           .Load(ReadFile(kDictionaryDir / (name + ".aff")),
                 ReadFile(kDictionaryDir / (name + ".dic")))
           .Ok();
  ASSERT_TRUE(ok) << name << " does not load";
  std::vector<std::string> utf8;
  for (const std::u16string& word : words) utf8.push_back(Utf16ToUtf8(word));
  const std::set<std::string> oracle = HunspellMisspelt((kDictionaryDir / name).string(), utf8);
  // An empty output would read as every word being accepted. The word sets are large and full of
  // made-up forms, so at least 101 rejected words are expected before the comparison counts.
  ASSERT_GT(oracle.size(), 100u);
  size_t differences = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const bool ours = content.HasWord(Utf8ToUtf16(utf8[i]));
    // The command prints only the words it rejects, so a word missing from its output was
    // accepted.
    const bool theirs = oracle.count(utf8[i]) == 0;
    if (ours == theirs) continue;
    // Only the first 20 differences are written out; the rest are still counted for the total
    // below.
    if (++differences <= 20) {
      ADD_FAILURE() << name << ": \"" << utf8[i] << "\" is " << (ours ? "accepted" : "rejected")
                    << " here but " << (theirs ? "accepted" : "rejected") << " by hunspell";
    }
  }
  EXPECT_EQ(differences, 0u) << "of " << utf8.size() << " words";
}

TEST(HunspellOracle, EnglishAgreesWithHunspell) {
  std::set<std::u16string> words;
  AddCorpusWords(words, true, 3);
  AddDictionaryForms(words, kDictionaryDir / "en_US.dic", 17,
                     {u"s", u"es", u"ed", u"ing", u"ly", u"ness", u"'s", u"ment"});
  // The two collecting functions take words of letters only, with at most a plain apostrophe
  // inside, so ordinals and the typographic apostrophe have to be added by hand. "1th" and "22th"
  // are wrong forms next to correct ones.
  for (std::u16string_view extra : {u"21st", u"22nd", u"11th", u"1th", u"22th", u"101st", u"don’t"})
    words.emplace(extra);
  CompareWithOracle("en_US", words);
}

TEST(HunspellOracle, CzechAgreesWithHunspell) {
  std::set<std::u16string> words;
  // The command splits words at apostrophes for this dictionary; we are given whole words.
  AddCorpusWords(words, false, 8);
  AddDictionaryForms(
      words, kDictionaryDir / "cs_CZ.dic", 131,
      {u"\u00ED", u"\u00E9ho", u"ou", u"\u00E1ch", u"ov\u00E9", u"\u00E9mu", u"y", u"ami"});
  for (std::u16string_view prefix : {u"ne", u"nej", u"p\u0159e"}) {
    // New words are gathered apart and merged after the loop, since words inserted during the walk
    // could be visited themselves. After the merge the next prefix may also meet words that
    // already carry one.
    std::set<std::u16string> prefixed;
    size_t i = 0;
    for (const std::u16string& word : words) {
      if (++i % 41 == 0) prefixed.insert(std::u16string(prefix) + word);
    }
    words.merge(prefixed);
  }
  CompareWithOracle("cs_CZ", words);
}

// The OpenOffice dictionary type expands its word list at load. On a small affix file of the form
// it reads, its decisions agree with the command's on every form it made and on near misses of
// them (an ending more, a letter less, a prefix more).
TEST(HunspellOracle, OpenOfficeTypeExpandsToWhatHunspellAccepts) {
  ASSERT_TRUE(fs::exists("/usr/bin/hunspell")) << "the hunspell command is missing";
  const fs::path folder = fs::path(QW_BINARY_DIR) / "openoffice_oracle";
  fs::create_directories(folder);
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // the dictionary or the command reads it.
  std::ofstream(folder / "small.aff", std::ios::binary)
      << "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n"
         "PFX A Y 1\nPFX A 0 re .\n"
         "PFX I Y 1\nPFX I 0 un .\n"
         "SFX B Y 3\nSFX B 0 ed [^y]\nSFX B y ied [^aeiou]y\nSFX B 0 ed [aeiou]y\n"
         "SFX S Y 4\nSFX S y ies [^aeiou]y\nSFX S 0 s [aeiou]y\nSFX S 0 es [sxzh]\n"
         "SFX S 0 s [^sxzhy]\n"
         "SFX G Y 2\nSFX G e ing e\nSFX G 0 ing [^e]\n"
         "SFX N N 1\nSFX N e ion e\n";
  // The flags pick the rules above: "carry/ABS" allows "recarry", "carried" and "carries", since
  // its y follows a consonant.
  std::ofstream(folder / "small.dic", std::ios::binary)
      << "9\ncarry/ABS\nplay/ABGS\nmake/AGS\nfix/ABGS\nlocate/AGN\nbox/S\ndo/AI\nwork/"
         "ABGIS\ncity/S\n";
  // The host is declared first so that it outlives the dictionary, which is given its address.
  qw::testing::TestHost host;
  CompleteDictionary<OpenOfficeDictionary> dictionary(&host);
  dictionary.SetGrammarPath(Utf8ToUtf16((folder / "small.aff").string()));
  dictionary.SetDictionaryPath(Utf8ToUtf16((folder / "small.dic").string()));
  dictionary.Load();
  ASSERT_TRUE(dictionary.Loaded());
  std::set<std::u16string> words;
  for (const std::u16string& form : dictionary.WordList().SaveToStrings()) {
    if (form == u"9") continue;  // the count line, a word of its own to this type
    words.insert(form);
    // These three variants may or may not be words; the command decides, and the dictionary only
    // has to give the same answer.
    words.insert(form + u"s");
    words.insert(form.substr(0, form.size() - 1));
    words.insert(u"re" + form);
  }
  std::vector<std::string> utf8;
  for (const std::u16string& word : words) utf8.push_back(Utf16ToUtf8(word));
  const std::set<std::string> misspelt = HunspellMisspelt((folder / "small").string(), utf8);
  // At least one rejected word proves that the near misses reached the command and that both
  // answers occur in the comparison.
  ASSERT_FALSE(misspelt.empty());
  for (const std::string& word : utf8) {
    EXPECT_EQ(dictionary.HasWord(Utf8ToUtf16(word)), !misspelt.contains(word)) << word;
  }
}

}  // namespace
}  // namespace qw::hunspell
