#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/armour.h"
#include "base/armour_reference.h"

namespace v5 {
namespace {

using v5::testing::ArmourTextGenerator;
using v5::testing::ReferenceClassifyPGPText;
using v5::testing::ReferenceUnwrapPGPText;

std::string Flags(const TPGPContent& c) {
    std::string s;
    if (c.AnyBlock) s += "Any ";
    if (c.PublicKey) s += "Key ";
    if (c.Signed) s += "Signed ";
    if (c.Message) s += "Message ";
    return s.empty() ? "none" : s.substr(0, s.size() - 1);
}

std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(V5_SOURCE_DIR) + "/tests/data/pgp/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts one blank in front of every line, as some mailers do with text they quote or wrap.
std::string IndentLines(const std::string& text) {
    std::string out = " ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\n' && i + 1 < text.size()) out += ' ';
    }
    return out;
}

constexpr TPGPContent kNone{};
constexpr TPGPContent kAny{true, false, false, false};
constexpr TPGPContent kKey{true, true, false, false};
constexpr TPGPContent kSigned{true, false, true, false};
constexpr TPGPContent kMessage{true, false, false, true};

TEST(ClassifyPGPText, HandMadeTexts) {
    struct Case {
        const char* name;
        std::string text;
        TPGPContent expected;
    };
    const Case cases[] = {
        {"empty", "", kNone},
        {"plain text", "Hello\nworld\n", kNone},
        {"message at the very start", "-----BEGIN PGP MESSAGE-----\n\nabc\n-----END PGP MESSAGE-----\n", kMessage},
        {"message after text, CR LF", "Hi\r\n-----BEGIN PGP MESSAGE-----\r\nabc\r\n-----END PGP MESSAGE-----\r\n",
         kMessage},
        {"clear-signed",
         "-----BEGIN PGP SIGNED MESSAGE-----\nHash: SHA1\n\ntext\n-----BEGIN PGP SIGNATURE-----\nsig\n"
         "-----END PGP SIGNATURE-----\n",
         kSigned},
        {"public key", "-----BEGIN PGP PUBLIC KEY BLOCK-----\nk\n-----END PGP PUBLIC KEY BLOCK-----", kKey},
        {"private key", "-----BEGIN PGP PRIVATE KEY BLOCK-----\nk\n-----END PGP PRIVATE KEY BLOCK-----", kAny},
        {"begin without end", "-----BEGIN PGP MESSAGE-----\nabc\n", kNone},
        {"end without begin", "abc\n-----END PGP MESSAGE-----\n", kNone},
        {"end before begin still counts", "-----END PGP MESSAGE-----\nx\n-----BEGIN PGP MESSAGE-----", kMessage},
        {"markers in mid-line", "x-----BEGIN PGP MESSAGE-----\ny -----END PGP MESSAGE-----", kNone},
        {"begin in mid-line, end at line start", "x-----BEGIN PGP MESSAGE-----\n-----END PGP MESSAGE-----", kNone},
        {"lower case", "-----begin pgp message-----\n-----end pgp message-----", kNone},
        {"indented by one blank", " -----BEGIN PGP MESSAGE-----\n -----END PGP MESSAGE-----", kNone},
        {"carriage return before the hyphens", "a\r-----BEGIN PGP MESSAGE-----\r-----END PGP MESSAGE-----", kNone},
        {"markers are prefixes", "-----BEGIN PGPx\n-----END PGP", kAny},
        {"kind of a different begin and end", "-----BEGIN PGP MESSAGE\n-----END PGP SIGNATURE", kAny},
        {"key and signature blocks",
         "-----BEGIN PGP PUBLIC KEY BLOCK-----\n-----END PGP PUBLIC KEY BLOCK-----\n"
         "-----BEGIN PGP SIGNATURE-----\n-----END PGP SIGNATURE-----\n",
         {true, true, true, false}},
        {"every kind",
         "-----BEGIN PGP PUBLIC KEY\n-----END PGP PUBLIC KEY\n-----BEGIN PGP SIGNED\n-----END PGP SIGNATURE\n"
         "-----BEGIN PGP MESSAGE\n-----END PGP MESSAGE",
         {true, true, true, true}},
        {"truncated markers", "-----BEGIN PG\n-----END PG", kNone},
        {"suffix cut at the end", "-----BEGIN PGP PUBLIC KE\n-----END PGP PUBLIC KEY", kAny},
        {"empty lines before", "\n\n\n-----BEGIN PGP SIGNATURE\n\n-----END PGP SIGNATURE", kSigned},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Flags(ClassifyPGPText(c.text)), Flags(c.expected)) << c.name;
        EXPECT_EQ(Flags(ReferenceClassifyPGPText(c.text)), Flags(c.expected)) << "reference: " << c.name;
    }
}

TEST(ClassifyPGPText, ReadsNothingBeyondTheGivenText) {
    // The view stops inside a marker whose rest follows in memory.
    const std::string buffer = "-----BEGIN PGP PUBLIC KEY\n-----END PGP PUBLIC KEY";
    EXPECT_EQ(Flags(ClassifyPGPText(std::string_view(buffer).substr(0, buffer.size() - 4))), Flags(kAny));
    EXPECT_EQ(Flags(ClassifyPGPText(std::string_view(buffer).substr(0, 30))), Flags(kNone));
}

TEST(ClassifyPGPText, ArmourMadeByGnuPG) {
    struct Case {
        const char* file;
        TPGPContent expected;
    };
    const Case cases[] = {
        {"encrypted", kMessage}, {"clearsigned", kSigned}, {"detached", kSigned},
        {"public-key", kKey},    {"private-key", kAny},
    };
    for (const Case& c : cases) {
        for (const char* ends : {".lf.asc", ".crlf.asc"}) {
            const std::string name = std::string(c.file) + ends;
            const std::string text = ReadSample(name);
            ASSERT_FALSE(text.empty()) << name;
            EXPECT_EQ(Flags(ClassifyPGPText(text)), Flags(c.expected)) << name;
            EXPECT_EQ(Flags(ClassifyPGPText("Some words first.\r\n\r\n" + text + "\r\nAnd after.")),
                      Flags(c.expected))
                << name << " inside a message";
            // A mailer that indents every line hides the armour until the repair.
            const std::string indented = IndentLines(text);
            EXPECT_EQ(Flags(ClassifyPGPText(indented)), Flags(kNone)) << name << " indented";
            const std::string repaired = UnwrapPGPText(indented);
            EXPECT_EQ(Flags(ClassifyPGPText(repaired)), Flags(c.expected)) << name << " repaired";
            EXPECT_EQ(UnwrapPGPText(text), text) << name << " needs no repair";
        }
    }
}

TEST(ClassifyPGPText, KeyAndMessageTogetherFromGnuPG) {
    const std::string text = ReadSample("clearsigned.crlf.asc") + "\r\n" + ReadSample("public-key.crlf.asc");
    EXPECT_EQ(Flags(ClassifyPGPText(text)), Flags({true, true, true, false}));
}

TEST(UnwrapPGPText, HandMadeTexts) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"nothing to repair", "Hello\n-----BEGIN PGP MESSAGE-----\n", "Hello\n-----BEGIN PGP MESSAGE-----\n"},
        {"header at the very start", " -----BEGIN PGP MESSAGE-----\nabc", "-----BEGIN PGP MESSAGE-----\nabc"},
        {"start needs the blank after PGP", " -----BEGIN PGP", " -----BEGIN PGP"},
        {"footer at the very start stays", " -----END PGP MESSAGE-----", " -----END PGP MESSAGE-----"},
        {"header and footer lines",
         "x\n -----BEGIN PGP MESSAGE-----\n abc\n -----END PGP MESSAGE-----\n",
         "x\n-----BEGIN PGP MESSAGE-----\n abc\n-----END PGP MESSAGE-----\n"},
        {"CR LF", "x\r\n -----BEGIN PGP SIGNATURE-----\r\n -----END PGP SIGNATURE-----\r\n",
         "x\r\n-----BEGIN PGP SIGNATURE-----\r\n-----END PGP SIGNATURE-----\r\n"},
        {"two blanks stay", "x\n  -----BEGIN PGP MESSAGE-----", "x\n  -----BEGIN PGP MESSAGE-----"},
        {"two blanks at the start stay", "  -----BEGIN PGP MESSAGE-----", "  -----BEGIN PGP MESSAGE-----"},
        {"quoted stays", "x\n> -----BEGIN PGP MESSAGE-----", "x\n> -----BEGIN PGP MESSAGE-----"},
        {"mid-line stays", "x -----BEGIN PGP MESSAGE-----", "x -----BEGIN PGP MESSAGE-----"},
        {"tab stays", "x\n\t-----BEGIN PGP MESSAGE-----", "x\n\t-----BEGIN PGP MESSAGE-----"},
        {"blank line before", "\n \n -----BEGIN PGP X", "\n \n-----BEGIN PGP X"},
        {"needs the blank after PGP", "\n -----BEGIN PGPMESSAGE\n -----END PGP", "\n -----BEGIN PGPMESSAGE\n -----END PGP"},
        {"text ends at the blank", "a\n -----END PGP ", "a\n-----END PGP "},
        {"start and a later line", " -----BEGIN PGP A\n -----BEGIN PGP B\n -----END PGP C",
         "-----BEGIN PGP A\n-----BEGIN PGP B\n-----END PGP C"},
        {"lower case stays", "\n -----begin pgp message", "\n -----begin pgp message"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnwrapPGPText(c.text), c.expected) << c.name;
        EXPECT_EQ(ReferenceUnwrapPGPText(c.text), c.expected) << "reference: " << c.name;
    }
}

TEST(UnwrapPGPText, RepairsIndentedHeaderOnlyOnce) {
    // Each indented line loses one blank, never more, however often the repair is applied.
    const std::string text = "a\n -----BEGIN PGP MESSAGE-----\n";
    const std::string once = UnwrapPGPText(text);
    EXPECT_EQ(once, "a\n-----BEGIN PGP MESSAGE-----\n");
    EXPECT_EQ(UnwrapPGPText(once), once);
}

TEST(ArmourAgainstReference, GeneratedTexts) {
    ArmourTextGenerator generator(20240601);
    int repaired = 0, classified = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string text = generator.next();
        const std::string unwrapped = UnwrapPGPText(text);
        ASSERT_EQ(unwrapped, ReferenceUnwrapPGPText(text)) << "text: [" << text << "]";
        ASSERT_EQ(UnwrapPGPText(unwrapped), unwrapped) << "text: [" << text << "]";
        const TPGPContent content = ClassifyPGPText(text);
        ASSERT_EQ(content, ReferenceClassifyPGPText(text)) << "text: [" << text << "]";
        ASSERT_EQ(ClassifyPGPText(unwrapped), ReferenceClassifyPGPText(unwrapped)) << "text: [" << text << "]";
        if (content.AnyBlock) {
            ASSERT_TRUE(ClassifyPGPText(unwrapped).AnyBlock) << "text: [" << text << "]";
        }
        repaired += unwrapped != text;
        classified += content.AnyBlock;
    }
    // The generator must really exercise both operations.
    EXPECT_GT(repaired, 2000);
    EXPECT_GT(classified, 1000);
}

}  // namespace
}  // namespace v5
