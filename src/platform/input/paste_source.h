// Where pasted data comes from: the clipboard, a dropped data object, or nothing. Format names
// are the data formats' (clipboard_formats.h). The model's paste commands read through
// IPasteSource and never see where the data lives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qw {

class IClipboard;
class IDataObject;

class IPasteSource {
 public:
  virtual ~IPasteSource() = default;
  virtual bool ContainsData(std::u16string_view format, bool auto_convert) const = 0;
  // The format's bytes; empty when it is absent.
  virtual std::vector<uint8_t> GetData(std::u16string_view format, bool auto_convert) const = 0;
  virtual std::u16string GetDataAsText(std::u16string_view format, bool auto_convert) const = 0;
};

// Text read from the bytes through an item of the format's kind.
class PasteSource : public IPasteSource {
 public:
  std::u16string GetDataAsText(std::u16string_view format, bool auto_convert) const override;
};

class DataObjectPasteSource final : public PasteSource {
 public:
  explicit DataObjectPasteSource(std::shared_ptr<IDataObject> data_object = nullptr)
      : data_object_(std::move(data_object)) {}
  const std::shared_ptr<IDataObject>& DataObject() const { return data_object_; }
  void SetDataObject(std::shared_ptr<IDataObject> value) { data_object_ = std::move(value); }

  bool ContainsData(std::u16string_view format, bool auto_convert) const override;
  std::vector<uint8_t> GetData(std::u16string_view format, bool auto_convert) const override;

 private:
  std::shared_ptr<IDataObject> data_object_;
};

// Reads the clipboard directly for the text formats: "Text", "UnicodeText" (up to its zero),
// "Rich Text Format" and "SuppressStoreImageSize" (ANSI, without the zeros that end the block);
// "HTML Format" reads as empty text, as the HTML paste reads the block's bytes itself. Every
// other format gives its block as it is.
class ClipboardPasteSource final : public PasteSource {
 public:
  // The clipboard must outlive the source.
  explicit ClipboardPasteSource(IClipboard& clipboard) : clipboard_(clipboard) {}

  bool ContainsData(std::u16string_view format, bool auto_convert) const override;
  // Empty when the clipboard lacks the format; the text formats as bytes in the ANSI code page.
  std::vector<uint8_t> GetData(std::u16string_view format, bool auto_convert) const override;
  std::u16string GetDataAsText(std::u16string_view format, bool auto_convert) const override;

 private:
  IClipboard& clipboard_;  // not owned
};

class EmptyPasteSource final : public IPasteSource {
 public:
  bool ContainsData(std::u16string_view, bool) const override { return false; }
  std::vector<uint8_t> GetData(std::u16string_view, bool) const override { return {}; }
  std::u16string GetDataAsText(std::u16string_view, bool) const override { return {}; }
};

}  // namespace qw
