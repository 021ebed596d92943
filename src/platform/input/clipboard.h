// The system clipboard, and the data object that a copy writes into it.
//
// IClipboard is the desktop's clipboard by format number, as a program's clipboard object offers
// it: reads give copies of whole blocks; inside an Open-Close bracket the first write empties the
// clipboard and the writes accumulate; a write outside a bracket empties it and writes alone.
// LastWriteDelivered tells whether what was written reached the clipboard: a cut deletes the
// selection only then.
// MemoryClipboard keeps the blocks in memory (headless runs and tests); the Qt form is in
// platform/qt.
//
// DataStore is the clipboard seen as a data object: it writes "Rich Text Format", "Rich Text
// Format Without Objects" and "UnicodeText" and ignores every other name; it reads nothing.
// DataObject is what a copy is handed: it passes everything to its own store.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/data_object.h"

namespace qw {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Nested brackets count; the content is handed over when the outermost one closes.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void Clear() = 0;
  virtual bool HasFormat(uint16_t format) const = 0;
  // The whole block of the format; empty when it is absent.
  virtual std::vector<uint8_t> GetData(uint16_t format) const = 0;
  virtual void SetData(uint16_t format, std::vector<uint8_t> data) = 0;
  // Whether the last outermost bracket, or the last write outside one, put its content on the
  // clipboard: false after a bracket that wrote nothing, or whose content the clipboard refused
  // (another program's stays there).
  virtual bool LastWriteDelivered() const = 0;
  // The clipboard's text: "UnicodeText" up to its zero, else "Text" in the ANSI code page.
  virtual std::u16string GetText() const;
};

// True when the name has a number and the clipboard holds that format.
bool ClipboardContainsNamedFormat(const IClipboard& clipboard, std::u16string_view name);

class MemoryClipboard final : public IClipboard {
 public:
  void Open() override;
  void Close() override;
  void Clear() override { blocks_.clear(); }
  bool HasFormat(uint16_t format) const override { return blocks_.contains(format); }
  std::vector<uint8_t> GetData(uint16_t format) const override;
  void SetData(uint16_t format, std::vector<uint8_t> data) override;
  bool LastWriteDelivered() const override { return delivered_; }
  // A clipboard that another program holds: writes leave the content as it is.
  void SetRefusesWrites(bool value) { refuses_writes_ = value; }

  // How many times the clipboard's content was replaced (each outermost write).
  int ChangeCount() const { return change_count_; }

 private:
  std::map<uint16_t, std::vector<uint8_t>> blocks_;
  int open_count_ = 0;
  bool written_in_bracket_ = false;
  int change_count_ = 0;
  bool delivered_ = false;
  bool refuses_writes_ = false;
};

class DataStore final : public IDataObject {
 public:
  explicit DataStore(IClipboard& clipboard) : clipboard_(clipboard) {}
  using IDataObject::SetData;
  bool ContainsData(std::u16string_view format, bool auto_convert) const override;
  std::vector<uint8_t> GetData(std::u16string_view, bool) const override { return {}; }
  // Rich text as the bytes given (text in the ANSI code page); "UnicodeText" as UTF-16LE ending in
  // a zero character (bytes are read as UTF-16LE up to their first zero).
  void SetData(std::u16string_view format, bool auto_convert, const DataObjectValue& data) override;
  std::vector<std::u16string> GetFormats(bool) const override { return {}; }
  void Open() override { clipboard_.Open(); }
  void Close() override { clipboard_.Close(); }

 private:
  IClipboard& clipboard_;  // not owned
};

class DataObject : public IDataObject {
 public:
  explicit DataObject(IClipboard& clipboard)
      : inner_data_(std::make_unique<DataStore>(clipboard)) {}
  using IDataObject::SetData;
  bool ContainsData(std::u16string_view format, bool auto_convert) const override {
    return inner_data_->ContainsData(format, auto_convert);
  }
  std::vector<uint8_t> GetData(std::u16string_view format, bool auto_convert) const override {
    return inner_data_->GetData(format, auto_convert);
  }
  void SetData(std::u16string_view format, bool auto_convert,
               const DataObjectValue& data) override {
    inner_data_->SetData(format, auto_convert, data);
  }
  std::vector<std::u16string> GetFormats(bool auto_convert) const override {
    return inner_data_->GetFormats(auto_convert);
  }
  void Open() override { inner_data_->Open(); }
  void Close() override { inner_data_->Close(); }

 private:
  std::unique_ptr<IDataObject> inner_data_;
};

}  // namespace qw
