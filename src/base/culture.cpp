/*
 * Builds a culture once from ICU data and shares it, read-only, through one process-wide slot
 * guarded by a mutex. Create gathers separators, patterns, names and measurement system in
 * separate steps, so a failure in one leaves that part at its default and the rest still gets
 * filled. Readers receive their own shared pointer, so a culture stays alive for them after
 * another replaces it. ScopedCulture swaps the slot for all threads, and nested scopes must end in
 * reverse order to restore properly.
 */
#include "base/culture.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/ulocdata.h>
#include <unicode/unistr.h>

#include <mutex>

namespace qw {
namespace {

std::u16string ToU16(const icu::UnicodeString& s) {
  return std::u16string(s.getBuffer(), static_cast<size_t>(s.length()));
}

icu::UnicodeString FromU16(std::u16string_view s) {
  return icu::UnicodeString(s.data(), static_cast<int32_t>(s.size()));
}

// A separator symbol of one UTF-16 unit; anything longer (rare, e.g. some RTL marks) keeps the
// fallback so that callers can rely on one character.
char16_t SingleUnit(const icu::UnicodeString& s, char16_t fallback) {
  return s.length() == 1 ? s.charAt(0) : fallback;
}

// Takes ownership of the raw pointer. A null format, or one that is not a SimpleDateFormat, has no
// pattern to give and yields an empty string.
std::u16string DatePattern(icu::DateFormat* format) {
  std::unique_ptr<icu::DateFormat> owned(format);
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(owned.get());
  if (simple == nullptr) return {};
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  return ToU16(pattern);
}

// Fills out from names[first] on and never reads past count; slots without a name stay as they
// were. For weekdays, first = 1 puts element 1 (Sunday) into out[0].
template <size_t N>
void CopyNames(const icu::UnicodeString* names, int32_t count, std::array<std::u16string, N>& out,
               int32_t first) {
  for (size_t i = 0; i < N; ++i) {
    const int32_t index = first + static_cast<int32_t>(i);
    if (index < count) out[i] = ToU16(names[index]);
  }
}

std::mutex& CurrentMutex() {
  static std::mutex mutex;
  return mutex;
}

// Callers hold CurrentMutex while they use the returned reference, since it refers to the shared
// pointer itself.
std::shared_ptr<const Culture>& CurrentSlot() {
  static std::shared_ptr<const Culture> current = Culture::Create("en-US");
  return current;
}

}  // namespace

std::shared_ptr<const Culture> Culture::Create(std::string_view tag) {
  if (tag.empty()) tag = "en-US";
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale =
      icu::Locale::forLanguageTag(icu::StringPiece(tag.data(), tag.size()), status);
  if (U_FAILURE(status)) locale = icu::Locale::getRoot();

  // The constructor is private, so make_shared could not call it.
  std::shared_ptr<Culture> culture(new Culture());
  // Keeps the tag as requested, even when the data comes from the root locale.
  culture->name_ = std::string(tag);
  culture->language_ = locale.getLanguage();

  // Reset before each step, because ICU calls return at once when the status already holds a
  // failure.
  status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    culture->decimal_separator_ =
        SingleUnit(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol), u'.');
    culture->group_separator_ =
        SingleUnit(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol), u',');
  }

  culture->short_date_pattern_ =
      DatePattern(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  culture->long_date_pattern_ =
      DatePattern(icu::DateFormat::createDateInstance(icu::DateFormat::kLong, locale));
  culture->short_time_pattern_ =
      DatePattern(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
  // Medium, because ICU's long time style also includes the time zone.
  culture->long_time_pattern_ =
      DatePattern(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));

  status = U_ZERO_ERROR;
  icu::DateFormatSymbols date_symbols(locale, status);
  if (U_SUCCESS(status)) {
    using Symbols = icu::DateFormatSymbols;
    int32_t count = 0;
    const icu::UnicodeString* names =
        date_symbols.getMonths(count, Symbols::STANDALONE, Symbols::WIDE);
    CopyNames(names, count, culture->month_names_, 0);
    names = date_symbols.getMonths(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    CopyNames(names, count, culture->short_month_names_, 0);
    // ICU's weekday arrays start with an unused element 0; Sunday is 1.
    names = date_symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::WIDE);
    CopyNames(names, count, culture->day_names_, 1);
    names = date_symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    CopyNames(names, count, culture->short_day_names_, 1);
  }

  status = U_ZERO_ERROR;
  const UMeasurementSystem system = ulocdata_getMeasurementSystem(locale.getName(), &status);
  if (U_SUCCESS(status)) {
    culture->measurement_ = system == UMS_US   ? MeasurementSystem::US
                            : system == UMS_UK ? MeasurementSystem::UK
                                               : MeasurementSystem::Metric;
  }
  return culture;
}

// The result may differ in length from the input: "ß" becomes "SS". The language alone selects the
// special rules, so "tr-TR" maps as "tr".
std::u16string Culture::ToUpper(std::u16string_view text) const {
  icu::UnicodeString s = FromU16(text);
  s.toUpper(icu::Locale(language_.c_str()));
  return ToU16(s);
}

std::u16string Culture::ToLower(std::u16string_view text) const {
  icu::UnicodeString s = FromU16(text);
  s.toLower(icu::Locale(language_.c_str()));
  return ToU16(s);
}

std::shared_ptr<const Culture> CurrentCulture() {
  std::lock_guard lock(CurrentMutex());
  return CurrentSlot();
}

void SetCurrentCulture(std::shared_ptr<const Culture> culture) {
  // Built before the lock is taken, so other threads do not wait while ICU loads data.
  if (!culture) culture = Culture::Create("en-US");
  std::lock_guard lock(CurrentMutex());
  CurrentSlot() = std::move(culture);
}

ScopedCulture::ScopedCulture(std::string_view tag) : ScopedCulture(Culture::Create(tag)) {}

// previous_ is initialised before the body runs, so it captures the culture that is about to be
// replaced.
ScopedCulture::ScopedCulture(std::shared_ptr<const Culture> culture) : previous_(CurrentCulture()) {
  SetCurrentCulture(std::move(culture));
}

ScopedCulture::~ScopedCulture() { SetCurrentCulture(std::move(previous_)); }

}  // namespace qw
