// Addresses that writers put into a document for the pictures and style sheets they store beside
// it (the HTML writer): files written next to the document, or data addresses that carry the
// bytes themselves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/images/office_image.h"

namespace qw {

class IUriProvider {
 public:
  virtual ~IUriProvider() = default;
  // The address to write for the picture; empty when this provider makes none.
  virtual std::u16string CreateImageUri(std::u16string_view root_uri, const OfficeImage* image,
                                        std::u16string_view relative_uri) = 0;
  virtual std::u16string CreateCssUri(std::u16string_view root_uri, std::u16string_view style_text,
                                      std::u16string_view relative_uri) = 0;
};

class IUriProviderService {
 public:
  virtual ~IUriProviderService() = default;
  virtual std::u16string CreateImageUri(std::u16string_view root_uri, const OfficeImage* image,
                                        std::u16string_view relative_uri) = 0;
  virtual std::u16string CreateCssUri(std::u16string_view root_uri, std::u16string_view style_text,
                                      std::u16string_view relative_uri) = 0;
  virtual void RegisterProvider(std::shared_ptr<IUriProvider> provider) = 0;
  virtual void UnregisterProvider(const IUriProvider* provider) = 0;
};

class UriProviderService final : public IUriProviderService {
 public:
  // With a file-based provider.
  UriProviderService();
  // The first provider's non-empty answer, in order.
  std::u16string CreateImageUri(std::u16string_view root_uri, const OfficeImage* image,
                                std::u16string_view relative_uri) override;
  std::u16string CreateCssUri(std::u16string_view root_uri, std::u16string_view style_text,
                              std::u16string_view relative_uri) override;
  // Goes in front; null is ignored.
  void RegisterProvider(std::shared_ptr<IUriProvider> provider) override;
  void UnregisterProvider(const IUriProvider* provider) override;

 private:
  std::vector<std::shared_ptr<IUriProvider>> providers_;
};

// Writes pictures and style sheets into the folder of the root address, as image0.png,
// image1.png, ... and style0.css, ...
class FileBasedUriProvider : public IUriProvider {
 public:
  std::u16string CreateImageUri(std::u16string_view root_uri, const OfficeImage* image,
                                std::u16string_view relative_uri) override;
  // The style text is written as UTF-8 with an @charset rule, so that no character is lost.
  std::u16string CreateCssUri(std::u16string_view root_uri, std::u16string_view style_text,
                              std::u16string_view relative_uri) override;

 protected:
  virtual bool SaveImage(const OfficeImage& image, const std::filesystem::path& file_name);
  virtual bool SaveImageAsPng(const OfficeImage& image, const std::filesystem::path& file_name);
  virtual bool EnsureDirectory(const std::filesystem::path& directory);
  virtual std::filesystem::path GetUniqueFileName(const std::filesystem::path& directory,
                                                  std::u16string_view name,
                                                  std::u16string_view extension);
  virtual int32_t GetNextFileIndex(const std::filesystem::path& directory, std::u16string_view name,
                                   std::u16string_view extension);
  virtual std::u16string GetImageExtension(const OfficeImage& image);

 private:
  std::u16string Result(const std::filesystem::path& directory, const std::filesystem::path& file,
                        std::u16string_view relative_uri) const;

  std::filesystem::path last_path_;
  std::u16string last_name_;
  std::u16string last_extension_;
  int32_t last_file_index_ = 0;
};

// "data:<content type>;base64,<bytes>" of the picture.
class DataStringUriProvider final : public IUriProvider {
 public:
  std::u16string CreateImageUri(std::u16string_view root_uri, const OfficeImage* image,
                                std::u16string_view relative_uri) override;
  std::u16string CreateCssUri(std::u16string_view, std::u16string_view,
                              std::u16string_view) override {
    return {};
  }
};

}  // namespace qw
