/*
 * Runs OLECryptoContainer's IsOurStream, Decrypt and Encrypt on packages made here, on containers
 * built to be wrong, and on encrypted corpus files. Most tests go through one helper that turns a
 * decryption into plain data: the bytes, the error text and how many passwords were asked for.
 * Broken containers are put together with CompoundFileWriter, so that a single stream is wrong
 * while the rest stays valid. The last test compares the results with an external Python tool and
 * is skipped where that tool cannot be imported.
 */
#include "formats/docx/crypto/ole_crypto_container.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "base/stream.h"
#include "base/utf.h"
#include "formats/core/internal_api.h"
#include "platform/cfb/compound_file.h"

namespace qw::docx {
namespace {

// A file that cannot be opened reads as an empty vector, just like an empty file. The comparison
// with the external tool relies on this: a run that wrote no output gives no bytes.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> CorpusFile(const char* name) {
  return ReadFile(std::filesystem::path(QW_CORPUS_DIR) / "encrypted" / name);
}

// A package-like byte run that is no whole number of cipher blocks.
std::vector<uint8_t> SamplePackage(size_t size) {
  // The size must be at least 2, as the two signature bytes are stored without a check. The rest
  // is a fixed pattern, so a misplaced block shows up in a comparison: byte 2 is 2 * 31 + 7 = 69,
  // byte 9 is 286, cut to 30.
  std::vector<uint8_t> bytes(size);
  bytes[0] = 'P';
  bytes[1] = 'K';
  for (size_t i = 2; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
  return bytes;
}

// The outcome of one decryption. No bytes and no error means that the container was not taken as
// encrypted; no bytes with an error means that an exception ended the attempt.
struct Opened {
  std::optional<std::vector<uint8_t>> plain;
  std::u16string error;
  int asked = 0;
};

Opened Open(const std::vector<uint8_t>& file, SecretText stored,
            std::vector<std::u16string> answers, int32_t attempts) {
  MemoryStream stream(file);
  Opened result;
  // Plays the user: hands out the answers in order and declines once they run out. Only answers
  // given are counted, so a refusal leaves the count as it was.
  const PasswordQuery query = [&](SecretText& password) {
    if (result.asked >= static_cast<int>(answers.size())) return false;
    password = SecretText(answers[static_cast<size_t>(result.asked++)]);
    return true;
  };
  try {
    result.plain = OLECryptoContainer::Decrypt(stream, stored, query, attempts);
  } catch (const OperationAborted&) {
    // A refusal gets a fixed word instead of a message, which lets the tests tell it from a wrong
    // password.
    result.error = u"aborted";
  } catch (const Exception& e) {
    result.error = e.Message();
  }
  return result;
}

TEST(OLECryptoContainer, StandardEncryptionRoundTripsThePackageExactly) {
  // Counted in blocks of 16 bytes, 100 leaves 4 bytes over, 4096 none and 70001 one, so both
  // padded and full last blocks must come back at the exact length.
  for (const size_t size : {size_t{100}, size_t{4096}, size_t{70001}}) {
    const std::vector<uint8_t> package = SamplePackage(size);
    const std::vector<uint8_t> file = OLECryptoContainer::Encrypt(package, SecretText(u"Sesame"));
    MemoryStream stream(file);
    EXPECT_TRUE(OLECryptoContainer::IsOurStream(stream));
    // The check has to leave the stream at its start, because callers go on to decrypt from the
    // same stream.
    EXPECT_EQ(stream.Position(), 0);
    // The stored password is tried even with zero attempts; attempts limit only the questions.
    const Opened opened = Open(file, SecretText(u"Sesame"), {}, 0);
    ASSERT_TRUE(opened.plain.has_value()) << size;
    EXPECT_EQ(*opened.plain, package);
  }
}

TEST(OLECryptoContainer, PasswordAttemptsAndCallbacks) {
  const std::vector<uint8_t> file =
      OLECryptoContainer::Encrypt(SamplePackage(2000), SecretText(u"right"));
  const std::u16string wrong = Str(StringId::OleCryptoContainerInvalidPassword);
  struct Case {
    const char* name;
    std::u16string stored;
    std::vector<std::u16string> answers;
    int32_t attempts;
    bool opens;
    std::u16string error;
    int asked;
  };
  // An empty stored password counts as none. With three wrong answers and a limit of 3 the fourth
  // answer, though right, is never fetched, so the count is 3. With a limit of 0 the right answer
  // is not asked for either, and the wrong stored password alone decides the error.
  const Case cases[] = {
      {"stored password, no callback", u"right", {}, 3, true, u"", 0},
      {"three wrong answers", u"", {u"a", u"b", u"c", u"right"}, 3, false, wrong, 3},
      {"right on the second answer", u"", {u"a", u"right"}, 3, true, u"", 2},
      {"no attempts, wrong stored", u"bad", {u"right"}, 0, false, wrong, 0},
      {"declined", u"", {}, 3, false, u"aborted", 0},
      // Without any password the user is told one is needed, not that theirs is wrong.
      {"no password, no attempts",
       u"",
       {},
       0,
       false,
       Str(StringId::OleCryptoContainerPasswordRequired),
       0},
  };
  for (const Case& c : cases) {
    const Opened opened = Open(file, SecretText(c.stored), c.answers, c.attempts);
    EXPECT_EQ(opened.plain.has_value(), c.opens) << c.name;
    EXPECT_EQ(opened.error, c.error) << c.name;
    EXPECT_EQ(opened.asked, c.asked) << c.name;
  }
}

TEST(OLECryptoContainer, NotOursAndBrokenContainers) {
  // A plain package, and a compound file with "EncryptionInfo" only, are not taken.
  std::vector<uint8_t> zip = SamplePackage(5000);
  EXPECT_FALSE(Open(zip, SecretText(u"x"), {}, 1).plain.has_value());
  CompoundFileWriter info_only;
  info_only.AddStream(u"EncryptionInfo", SamplePackage(3000));
  // The second stream has an unrelated name, so the file is a valid compound file that lacks just
  // the encrypted package.
  info_only.AddStream(u"Filler", SamplePackage(3000));
  const std::vector<uint8_t> half = info_only.Save();
  MemoryStream stream(half);
  EXPECT_FALSE(OLECryptoContainer::IsOurStream(stream));
  const Opened none = Open(half, SecretText(u"x"), {}, 1);
  EXPECT_FALSE(none.plain.has_value());
  // Not being ours is an ordinary result, not an error: Decrypt returns nothing and does not
  // throw.
  EXPECT_TRUE(none.error.empty());

  auto with_info = [](std::vector<uint8_t> info) {
    CompoundFileWriter writer;
    writer.AddStream(u"EncryptionInfo", std::move(info));
    writer.AddStream(u"EncryptedPackage", SamplePackage(3000));
    return writer.Save();
  };
  // Version 4.3 is no encryptor we know.
  EXPECT_EQ(Open(with_info({4, 0, 3, 0, 0, 0, 0, 0}), SecretText(u"x"), {}, 1).error,
            u"Unsupported encryptor (Code: 196612).");
  // An Agile descriptor naming a chaining mode other than CBC or CFB.
  const std::string xml =
      "<?xml version=\"1.0\"?><encryption xmlns=\"http://schemas.microsoft.com/office/2006/"
      "encryption\" xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
      "<keyData saltSize=\"16\" blockSize=\"16\" keyBits=\"128\" hashSize=\"20\" "
      "cipherAlgorithm=\"AES\" cipherChaining=\"ChainingModeECB\" hashAlgorithm=\"SHA1\" "
      "saltValue=\"AAAAAAAAAAAAAAAAAAAAAA==\"/></encryption>";
  // Eight bytes of version and flags come before the XML descriptor, which runs to the end of the
  // stream.
  std::vector<uint8_t> agile = {4, 0, 4, 0, 0x40, 0, 0, 0};
  agile.insert(agile.end(), xml.begin(), xml.end());
  EXPECT_EQ(Open(with_info(agile), SecretText(u"x"), {}, 1).error,
            Str(StringId::OleCryptoContainerInternalError));
  // A Standard header claiming a huge size, and a plain size beyond the encrypted stream.
  std::vector<uint8_t> huge = {4, 0, 2, 0, 0x24, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F};
  // The last four bytes give a header size of 0x7FFFFFFF in a stream of only twelve bytes; it must
  // be refused before anything of that size is read.
  EXPECT_EQ(Open(with_info(huge), SecretText(u"x"), {}, 1).error,
            Str(StringId::OleCryptoContainerInternalError));
  // Starts from a good file and its right password, so that only the changed length can cause the
  // error. The package stream opens with the plain size as eight little-endian bytes; byte 5
  // counts in units of 2^40, so 0x10 there adds 2^44 to the 100.
  std::vector<uint8_t> file = OLECryptoContainer::Encrypt(SamplePackage(100), SecretText(u"p"));
  CompoundFileReader reader(file);
  std::vector<uint8_t> package = reader.ReadStream(*reader.Find(u"EncryptedPackage"));
  package[5] = 0x10;  // plain size above 2^40
  CompoundFileWriter patched;
  patched.AddStream(u"EncryptionInfo", reader.ReadStream(*reader.Find(u"EncryptionInfo")));
  patched.AddStream(u"EncryptedPackage", package);
  EXPECT_EQ(Open(patched.Save(), SecretText(u"p"), {}, 1).error,
            Str(StringId::OleCryptoContainerInternalError));
}

// Files encrypted by other programs open with their passwords (those of their sources' tests).
TEST(OLECryptoContainer, OpensFilesOfOtherPrograms) {
  struct Case {
    const char* file;
    std::u16string password;
  };
  const Case cases[] = {
      {"poi-bug53475-password-is-pass.docx", u"pass"},
      {"poi-poifs-protected_agile.docx", u"VelvetSweatshop"},
      {"tika-testWORD_protected_passtika.docx", u"tika"},
  };
  for (const Case& c : cases) {
    // A wrong stored password with no attempts must fail at once, which shows that the password
    // check itself works for the file and not only the decryption.
    const Opened wrong = Open(CorpusFile(c.file), SecretText(u"not it"), {}, 0);
    EXPECT_EQ(wrong.error, Str(StringId::OleCryptoContainerInvalidPassword)) << c.file;
    const Opened opened = Open(CorpusFile(c.file), SecretText(), {c.password}, 1);
    ASSERT_TRUE(opened.plain.has_value()) << c.file;
    ASSERT_GT(opened.plain->size(), 4U);
    EXPECT_EQ((*opened.plain)[0], 'P') << c.file;
    EXPECT_EQ((*opened.plain)[1], 'K') << c.file;
  }
  // A file whose password nobody told us asks and ends cleanly when the user declines.
  const Opened unknown = Open(CorpusFile("tika-protected_normal_case.docx"), SecretText(), {}, 3);
  EXPECT_EQ(unknown.error, u"aborted");
}

std::string RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  // Output of a failed command is kept but marked, so it cannot be taken for a good result.
  return pclose(pipe) == 0 ? output : "failed: " + output;
}

// msoffcrypto-tool (Debian's, decryption only) decrypts our Standard files, and those of the
// corpus, to exactly the bytes we get.
TEST(OLECryptoContainer, AnIndependentToolAgreesByteForByte) {
  if (std::system("/usr/bin/python3 -c 'import msoffcrypto' 2>/dev/null") != 0) {
    GTEST_SKIP() << "python3-msoffcrypto-tool is not installed";
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qw_offcrypto_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto decrypt_with_tool = [&](const std::vector<uint8_t>& file, const std::string& password) {
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the tool starts.
    std::ofstream(dir / "in.docx", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    // Without this a failed run would leave the previous call's output in place, and the
    // comparison would be made with the wrong file.
    std::filesystem::remove(dir / "out.docx");
    // The password and paths stand in single quotes for the shell, so a password passed here must
    // not contain one.
    RunCommand("/usr/bin/python3 -m msoffcrypto -p '" + password + "' '" +
               (dir / "in.docx").string() + "' '" + (dir / "out.docx").string() + "' 2>&1");
    return ReadFile(dir / "out.docx");
  };
  const std::vector<uint8_t> package = SamplePackage(9000);
  const std::vector<uint8_t> ours = OLECryptoContainer::Encrypt(package, SecretText(u"Sesame"));
  EXPECT_EQ(decrypt_with_tool(ours, "Sesame"), package);
  for (const auto& [file, password] :
       {std::pair{"poi-poifs-protected_agile.docx", "VelvetSweatshop"},
        std::pair{"tika-testWORD_protected_passtika.docx", "tika"}}) {
    const std::vector<uint8_t> bytes = CorpusFile(file);
    const Opened opened = Open(bytes, SecretText(AsciiToUtf16(password)), {}, 0);
    ASSERT_TRUE(opened.plain.has_value()) << file;
    EXPECT_EQ(decrypt_with_tool(bytes, password), *opened.plain) << file;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qw::docx
