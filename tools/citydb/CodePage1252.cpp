#include "CodePage1252.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <memory>
#include <stdexcept>

namespace {

// What the characters outside the page become: decomposed, in Latin, folded to ASCII, the marks that are
// left dropped. ICU's folding keeps the schwa of Azerbaijani; it becomes "a", as in the world cities
// list's own plain spellings ("Gəncə", "Ganca").
constexpr char16_t kSpellingRules[] =
    u":: NFD; :: Any-Latin; :: Latin-ASCII; \u0259 > a; \u018F > A; :: [:Nonspacing Mark:] Remove; :: NFC;";

class CodePage {
public:
    static CodePage& Instance() {
        static CodePage page;
        return page;
    }

    // The text in the page's bytes; empty when a character is not in the page or is a control character.
    std::string Encode(const icu::UnicodeString& text) {
        for (int32_t i = 0; i < text.length(); ++i) {
            if (u_charType(text.charAt(i)) == U_CONTROL_CHAR) {
                return {};
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(converter_.get());
        // One byte a character: never more bytes than UTF-16 units.
        std::string bytes(static_cast<size_t>(text.length()) + 1, '\0');
        int32_t length = ucnv_fromUChars(converter_.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
                                         text.getBuffer(), text.length(), &status);
        if (U_FAILURE(status)) {
            return {};
        }
        bytes.resize(static_cast<size_t>(length));
        return bytes;
    }

    void Normalize(icu::UnicodeString& text) const {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString composed = nfc_->normalize(text, status);
        if (U_SUCCESS(status)) {
            text = composed;
        }
    }

    void Spell(icu::UnicodeString& text) const { speller_->transliterate(text); }

private:
    struct ConverterClose {
        void operator()(UConverter* converter) const { ucnv_close(converter); }
    };

    CodePage() {
        UErrorCode status = U_ZERO_ERROR;
        converter_.reset(ucnv_open("windows-1252", &status));
        Check(status, "the code page 1252 converter");
        ucnv_setFromUCallBack(converter_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        icu::UnicodeSet page;
        ucnv_getUnicodeSet(converter_.get(), page.toUSet(), UCNV_ROUNDTRIP_SET, &status);
        Check(status, "the characters of code page 1252");
        nfc_ = icu::Normalizer2::getNFCInstance(status);
        Check(status, "the NFC normalizer");
        UParseError where{};
        speller_.reset(icu::Transliterator::createFromRules(u"CityDbLatin", icu::UnicodeString(kSpellingRules),
                                                            UTRANS_FORWARD, where, status));
        Check(status, "the Latin transliterator");
        // Only what the page lacks is spelt anew: "Łódzkie" keeps its "ó".
        speller_->adoptFilter(page.complement().clone());
    }

    static void Check(UErrorCode status, const char* what) {
        if (U_FAILURE(status)) {
            throw std::runtime_error(std::string("ICU cannot make ") + what + ": " + u_errorName(status));
        }
    }

    std::unique_ptr<UConverter, ConverterClose> converter_;
    const icu::Normalizer2* nfc_ = nullptr;
    std::unique_ptr<icu::Transliterator> speller_;
};

// False when the text is not UTF-8.
bool FromUtf8(const std::string& utf8, icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    const auto size = static_cast<int32_t>(utf8.size());
    u_strFromUTF8(nullptr, 0, &length, utf8.data(), size, &status);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) {
        return false;
    }
    status = U_ZERO_ERROR;
    UChar* buffer = text.getBuffer(length + 1);
    u_strFromUTF8(buffer, length + 1, nullptr, utf8.data(), size, &status);
    text.releaseBuffer(U_SUCCESS(status) ? length : 0);
    return U_SUCCESS(status);
}

// The text composed and, where asked, the letters the page lacks spelled in Latin letters; empty when it
// is not UTF-8.
std::string Encode(const std::string& utf8, bool spellMissingLetters) {
    icu::UnicodeString text;
    if (!FromUtf8(utf8, text)) {
        return {};
    }
    CodePage& page = CodePage::Instance();
    page.Normalize(text);
    if (spellMissingLetters) {
        page.Spell(text);
    }
    return page.Encode(text);
}

}  // namespace

std::string ToCodePage1252Exactly(const std::string& utf8) {
    return Encode(utf8, false);
}

std::string ToCodePage1252(const std::string& utf8) {
    return Encode(utf8, true);
}
