/*
 * Makes the addresses that a writer puts into a document for its pictures and style sheets. The
 * service passes each request down its list of providers until one gives a non-empty address, so
 * an empty string means "ask the next one" and is not an error. The file-based provider turns the
 * root address into a folder, picks a free numbered name, writes the file and only then builds the
 * address. The data provider packs the picture's bytes into the address itself and writes no file.
 */
#include "model/fields/uri_provider_service.h"

#include <fstream>

#include "base/base64.h"
#include "base/exception.h"
#include "base/format.h"
#include "base/messages.h"
#include "base/utf.h"

namespace qw {

namespace {

std::filesystem::path DirectoryOf(std::u16string_view root_uri) {
  std::u16string_view root = root_uri;
  if (StartsWithIgnoringAsciiCase(root, u"file:///")) root.remove_prefix(7);
  return std::filesystem::path(Utf16ToUtf8(root)).parent_path();
}

bool WriteFile(const std::filesystem::path& file_name, std::span<const uint8_t> bytes) {
  std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The first URI a provider makes, the newest provider asked first; empty when none makes one.
template <typename Create>
std::u16string FirstUri(const std::vector<std::shared_ptr<IUriProvider>>& providers,
                        Create&& create) {
  // This walks the live list, so a provider must not register or unregister one while it is being
  // asked.
  for (const auto& provider : providers) {
    std::u16string uri = create(*provider);
    if (!uri.empty()) return uri;
  }
  return {};
}

}  // namespace

UriProviderService::UriProviderService() {
  // Registered first, so it ends up behind every provider added later and serves as the fallback.
  RegisterProvider(std::make_shared<FileBasedUriProvider>());
}

void UriProviderService::RegisterProvider(std::shared_ptr<IUriProvider> provider) {
  if (provider) providers_.insert(providers_.begin(), std::move(provider));
}

void UriProviderService::UnregisterProvider(const IUriProvider* provider) {
  // Providers are matched by address. One entry goes per call, so a provider registered twice is
  // still asked after the first removal; an unknown pointer changes nothing.
  for (auto it = providers_.begin(); it != providers_.end(); ++it) {
    if (it->get() == provider) {
      providers_.erase(it);
      return;
    }
  }
}

std::u16string UriProviderService::CreateImageUri(std::u16string_view root_uri,
                                                  const OfficeImage* image,
                                                  std::u16string_view relative_uri) {
  return FirstUri(providers_, [&](IUriProvider& provider) {
    return provider.CreateImageUri(root_uri, image, relative_uri);
  });
}

std::u16string UriProviderService::CreateCssUri(std::u16string_view root_uri,
                                                std::u16string_view style_text,
                                                std::u16string_view relative_uri) {
  return FirstUri(providers_, [&](IUriProvider& provider) {
    return provider.CreateCssUri(root_uri, style_text, relative_uri);
  });
}

std::u16string FileBasedUriProvider::CreateImageUri(std::u16string_view root_uri,
                                                    const OfficeImage* image,
                                                    std::u16string_view relative_uri) {
  if (!image) return {};
  const std::filesystem::path directory = DirectoryOf(root_uri);
  if (!EnsureDirectory(directory)) return {};
  std::filesystem::path file = GetUniqueFileName(directory, u"image", GetImageExtension(*image));
  if (!SaveImage(*image, file)) {
    // The raw bytes could not be stored, for instance because the picture has none. The second try
    // needs a name of its own, since the extension has to agree with the PNG content.
    file = GetUniqueFileName(directory, u"image", u"png");
    if (!SaveImageAsPng(*image, file)) return {};
  }
  return Result(directory, file, relative_uri);
}

std::u16string FileBasedUriProvider::CreateCssUri(std::u16string_view root_uri,
                                                  std::u16string_view style_text,
                                                  std::u16string_view relative_uri) {
  if (style_text.empty()) return {};
  const std::filesystem::path directory = DirectoryOf(root_uri);
  if (!EnsureDirectory(directory)) return {};
  const std::filesystem::path file = GetUniqueFileName(directory, u"style", u"css");
  // CSS honours an @charset rule only as the very first bytes of the sheet, so nothing may be
  // written ahead of it.
  const std::string text = "@charset \"UTF-8\";\n" + Utf16ToUtf8(style_text);
  if (!WriteFile(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) {
    return {};
  }
  return Result(directory, file, relative_uri);
}

std::u16string FileBasedUriProvider::Result(const std::filesystem::path& directory,
                                            const std::filesystem::path& file,
                                            std::u16string_view relative_uri) const {
  if (relative_uri.empty()) return u"file://" + Utf8ToUtf16(file.string());
  const std::string path = file.string();
  const std::string folder = directory.string();
  // A file inside the folder has a longer path than the folder itself. The check also keeps the
  // substr below within the string.
  if (!folder.empty() && path.size() <= folder.size()) {
    throw RichEditException(Format(Str(StringId::RichEditExceptionIsNotValid),
                                   std::u16string(relative_uri), u"invalid relativeUri"));
  }
  return std::u16string(relative_uri) +
         Utf8ToUtf16(folder.empty() ? path : path.substr(folder.size() + 1));
}

bool FileBasedUriProvider::SaveImage(const OfficeImage& image,
                                     const std::filesystem::path& file_name) {
  // This has to agree with GetImageExtension, which names such a picture "png".
  if (image.RawFormat() == OfficeImageFormat::MemoryBmp) return SaveImageAsPng(image, file_name);
  const std::span<const uint8_t> data = image.Data();
  return !data.empty() && WriteFile(file_name, data);
}

bool FileBasedUriProvider::SaveImageAsPng(const OfficeImage& image,
                                          const std::filesystem::path& file_name) {
  // A failed conversion becomes false, so that CreateImageUri answers with an empty address and
  // the service can ask the next provider.
  try {
    return WriteFile(file_name, image.GetImageBytes(OfficeImageFormat::Png));
  } catch (const std::exception&) {
    return false;
  }
}

bool FileBasedUriProvider::EnsureDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  if (directory.empty()) return false;
  // The return value is no use here, being false for a folder that already exists as well; the
  // is_directory test below decides.
  std::filesystem::create_directories(directory, error);
  return std::filesystem::is_directory(directory, error);
}

std::filesystem::path FileBasedUriProvider::GetUniqueFileName(
    const std::filesystem::path& directory, std::u16string_view name,
    std::u16string_view extension) {
  // The search starts after the last name given out. With image0.png and image1.png already in the
  // folder, the first call tries 0 and 1, takes 2 and stores it, and the next call starts at 3.
  int32_t index = GetNextFileIndex(directory, name, extension);
  std::filesystem::path candidate;
  std::error_code error;
  // Bounded: a folder holds finitely many files.
  for (;; ++index) {
    candidate = directory / Utf16ToUtf8(Format(u"%s%d.%s", std::u16string(name), index,
                                               std::u16string(extension)));
    if (!std::filesystem::exists(candidate, error)) break;
  }
  last_file_index_ = index;
  return candidate;
}

int32_t FileBasedUriProvider::GetNextFileIndex(const std::filesystem::path& directory,
                                               std::u16string_view name,
                                               std::u16string_view extension) {
  // The path is made absolute and normal, so that two spellings of one folder share the same
  // count.
  const std::filesystem::path full = std::filesystem::absolute(directory).lexically_normal();
  if (full == last_path_ && EqualsIgnoringAsciiCase(name, last_name_) &&
      EqualsIgnoringAsciiCase(extension, last_extension_)) {
    return last_file_index_ + 1;
  }
  // Only one combination of folder, name and extension is remembered. A style sheet between two
  // pictures therefore restarts the picture count at 0, and GetUniqueFileName steps over the
  // existing files again.
  last_path_ = full;
  last_name_ = name;
  last_extension_ = extension;
  last_file_index_ = 0;
  return 0;
}

std::u16string FileBasedUriProvider::GetImageExtension(const OfficeImage& image) {
  std::u16string extension = OfficeImage::GetExtension(image.RawFormat());
  if (!extension.empty() && image.RawFormat() != OfficeImageFormat::MemoryBmp) return extension;
  return image.RawFormat() == OfficeImageFormat::MemoryBmp ? u"png" : u"img";
}

std::u16string DataStringUriProvider::CreateImageUri(std::u16string_view, const OfficeImage* image,
                                                     std::u16string_view) {
  if (!image) return {};
  try {
    OfficeImageFormat format = image->RawFormat();
    std::vector<uint8_t> bytes;
    try {
      bytes = image->GetImageBytesSafe(format);
    } catch (const std::exception&) {
      // The format changes along with the bytes, because the content type below is taken from it.
      // If PNG fails too, the outer handler gives an empty address.
      format = OfficeImageFormat::Png;
      bytes = image->GetImageBytesSafe(format);
    }
    if (bytes.empty()) return {};
    return u"data:" + OfficeImage::GetContentType(format) + u";base64," +
           Utf8ToUtf16(EncodeBase64(bytes));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace qw
