#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/armour.h"
#include "pgp/decision.h"

namespace v5 {
namespace {

constexpr std::int32_t kTraceBefore = 5506;
const std::string kList = "list@example.org";

// Message texts by what armour they hold.
const std::string kPlain = "Dear all,\r\nplain words.\r\n";
const std::string kKeyOnly = "My key:\r\n-----BEGIN PGP PUBLIC KEY BLOCK-----\r\nmQ\r\n-----END PGP PUBLIC KEY BLOCK-----\r\n";
const std::string kPrivateKey = "-----BEGIN PGP PRIVATE KEY BLOCK-----\r\nlQ\r\n-----END PGP PRIVATE KEY BLOCK-----\r\n";
const std::string kEncrypted = "-----BEGIN PGP MESSAGE-----\r\nhQ\r\n-----END PGP MESSAGE-----\r\n";
const std::string kSignedText =
    "-----BEGIN PGP SIGNED MESSAGE-----\r\nHash: SHA1\r\n\r\nhi\r\n-----BEGIN PGP SIGNATURE-----\r\niQ\r\n"
    "-----END PGP SIGNATURE-----\r\n";
const std::string kSignedAndKey = kSignedText + kKeyOnly;
const std::string kEncryptedAndKey = kEncrypted + kKeyOnly;

enum Run { Routine, Special };
enum Recipients { NoList, ListInTo };

struct Row {
    Run run;
    std::int32_t wtype;
    const std::string* text;
    Recipients recipients;
    std::int32_t routineOption;
    std::int32_t specialOption;
    bool preferKey;
    // Expected:
    TRunRefusal refusal;
    const char* switchText;
    bool inward;
    bool ask;
};

constexpr auto rrNone = TRunRefusal::rrNone;
constexpr auto rrNoData = TRunRefusal::rrNoData;
constexpr auto rrNoPGPData = TRunRefusal::rrNoPGPData;

std::string Describe(const Row& r, int index) {
    std::ostringstream s;
    s << "row " << index << ": " << (r.run == Routine ? "Routine" : "Special") << " Wtype " << r.wtype
      << " R " << r.routineOption << " S " << r.specialOption << (r.recipients == ListInTo ? " to list" : "")
      << (r.preferKey ? " prefer key" : "");
    return s.str();
}

TOperationDecision Decide(const Row& r, const std::vector<std::string>& list, std::int32_t& trace) {
    TMFDData mail;
    mail.Wtype = r.wtype;
    mail.Body = *r.text;
    mail.HasBody = !mail.Body.empty();
    mail.To = r.recipients == ListInTo ? "Someone <a@b.c>, " + kList : "a@b.c";
    mail.HasTo = true;
    TDecisionOptions options;
    options.RoutineRun = r.run == Routine;
    options.MailingListAddresses = list;
    options.RoutineOption = r.routineOption;
    options.SpecialOption = r.specialOption;
    options.PreferKeyImport = r.preferKey;
    return DecideOperation(mail, options, trace);
}

TEST(DecideOperation, OutcomeForEachKindOfRun) {
    const std::string empty;
    const Row rows[] = {
        // Routine outward mail follows the Routine option, unless a list is among the recipients.
        {Routine, 1, &kPlain, NoList, 0, 1, false, rrNone, "-AutoEncrypt", false, false},
        {Routine, 1, &kPlain, NoList, 1, 0, false, rrNone, "-AutoSign", false, false},
        {Routine, 1, &kPlain, NoList, 2, 0, false, rrNone, "-AutoEncryptSign", false, false},
        {Routine, 1, &kPlain, NoList, -1, 0, false, rrNone, "", false, false},
        {Routine, 1, &kKeyOnly, NoList, 0, 1, false, rrNone, "-AutoEncrypt", false, false},
        {Routine, 1, &kPlain, ListInTo, 0, 0, false, rrNone, "-AutoSign", false, false},
        {Routine, 1, &kPlain, ListInTo, 2, 0, false, rrNone, "-AutoSign", false, false},
        {Routine, 1, &kKeyOnly, ListInTo, 0, 0, false, rrNone, "-AutoSign", false, false},
        // Routine postings are signed.
        {Routine, 2, &kPlain, NoList, 0, 0, false, rrNone, "-AutoSign", false, false},
        {Routine, 2, &kPlain, ListInTo, 2, 2, false, rrNone, "-AutoSign", false, false},
        {Routine, 3, &kPlain, NoList, 0, 0, false, rrNone, "-AutoSign", false, false},
        // Special runs follow the Special option, ignore the list, and ask before encrypting a posting.
        {Special, 1, &kPlain, NoList, 1, 0, false, rrNone, "-AutoEncrypt", false, false},
        {Special, 1, &kPlain, ListInTo, 1, 0, false, rrNone, "-AutoEncrypt", false, false},
        {Special, 1, &kKeyOnly, NoList, 0, 2, true, rrNone, "-AutoEncryptSign", false, false},
        {Special, 1, &kPlain, NoList, 0, -1, false, rrNone, "", false, false},
        {Special, 2, &kPlain, NoList, 0, 1, false, rrNone, "-AutoSign", false, false},
        {Special, 2, &kPlain, NoList, 1, 0, false, rrNone, "-AutoEncrypt", false, true},
        {Special, 2, &kPlain, ListInTo, 1, 2, false, rrNone, "-AutoEncryptSign", false, true},
        {Special, 2, &kKeyOnly, NoList, 1, 0, false, rrNone, "-AutoEncrypt", false, true},
        {Special, 2, &kPlain, NoList, 1, -1, false, rrNone, "", false, true},
        // An outgoing window that already holds armour other than a key is handled as incoming.
        {Routine, 1, &kEncrypted, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Routine, 1, &kSignedText, ListInTo, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Routine, 2, &kEncrypted, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Special, 2, &kEncrypted, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Routine, 1, &kPrivateKey, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Routine, 1, &kSignedAndKey, NoList, 0, 0, false, rrNone, "-AutoEncrypt", false, false},
        {Special, 2, &kSignedAndKey, NoList, 0, 0, true, rrNone, "-AutoEncrypt", false, true},
        // Incoming windows.
        {Routine, 8, &kPlain, NoList, 0, 0, false, rrNoPGPData, "", false, false},
        {Special, 8, &kPlain, ListInTo, 0, 0, true, rrNoPGPData, "", false, false},
        {Routine, 8, &kEncrypted, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Routine, 8, &kEncrypted, ListInTo, 1, 1, false, rrNone, "-AutoDecryptVerify", true, false},
        {Routine, 8, &kSignedText, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Routine, 8, &kPrivateKey, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Routine, 8, &kKeyOnly, NoList, 0, 0, false, rrNone, "-AddKey", true, false},
        {Special, 8, &kKeyOnly, NoList, 0, 0, false, rrNone, "-AddKey", true, false},
        {Routine, 8, &kSignedAndKey, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Routine, 8, &kSignedAndKey, NoList, 0, 0, true, rrNone, "-AutoDecryptVerify", true, false},
        {Special, 8, &kSignedAndKey, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Special, 8, &kSignedAndKey, NoList, 0, 0, true, rrNone, "-AddKey", true, false},
        {Special, 8, &kEncryptedAndKey, NoList, 0, 0, true, rrNone, "-AddKey", true, false},
        {Special, 8, &kEncryptedAndKey, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        // Incoming together with outgoing bits: incoming wins and a posting is no longer asked about.
        {Routine, 9, &kPlain, NoList, 0, 0, false, rrNoPGPData, "", false, false},
        {Special, 10, &kEncrypted, NoList, 0, 0, false, rrNone, "-AutoDecryptVerify", true, false},
        {Special, 10, &kKeyOnly, NoList, 0, 0, false, rrNone, "-AddKey", true, false},
        // No window type: nothing, or a body that no step chooses a switch for.
        {Routine, 0, &empty, NoList, 0, 0, false, rrNoData, "", false, false},
        {Special, 0, &empty, ListInTo, 0, 0, false, rrNoData, "", false, false},
        {Routine, 4, &empty, NoList, 0, 0, false, rrNoData, "", false, false},
        {Routine, 0, &kPlain, NoList, 0, 0, false, rrNone, "", false, false},
        {Routine, 0, &kEncrypted, NoList, 0, 0, false, rrNone, "", false, false},
        {Routine, 0, &kPlain, ListInTo, 0, 0, false, rrNone, "-AutoSign", false, false},
        {Special, 0, &kPlain, NoList, 0, 2, false, rrNone, "-AutoEncryptSign", false, false},
        {Routine, 1, &empty, NoList, 0, 0, false, rrNone, "-AutoEncrypt", false, false},
        {Routine, 8, &empty, NoList, 0, 0, false, rrNoPGPData, "", false, false},
    };
    const std::vector<std::string> list = {"other@example.org", kList};
    int index = 0;
    for (const Row& r : rows) {
        std::int32_t trace = kTraceBefore;
        const TOperationDecision d = Decide(r, list, trace);
        const std::string what = Describe(r, index++);
        EXPECT_EQ(d.Refusal, r.refusal) << what;
        EXPECT_EQ(d.Switch, r.switchText) << what;
        EXPECT_EQ(d.Inward, r.inward) << what;
        EXPECT_EQ(d.AskListEncryption, r.ask) << what;
        // The body is handed on as it is: these texts hold no indented armour lines.
        EXPECT_EQ(d.PGPText, *r.text) << what;
        EXPECT_EQ(trace, r.refusal == rrNoData ? kTraceBefore : 5509) << what;
    }
}

TEST(DecideOperation, IndentedKeyInIncomingMailIsRepairedAndImported) {
    std::ifstream in(std::string(V5_SOURCE_DIR) + "/tests/data/pgp/public-key.crlf.asc", std::ios::binary);
    std::ostringstream sample;
    sample << in.rdbuf();
    ASSERT_FALSE(sample.str().empty());
    std::string indented = " ";
    for (char c : sample.str()) {
        indented += c;
        if (c == '\n') indented += ' ';
    }
    TMFDData mail;
    mail.Body = indented;
    mail.HasBody = true;
    TDecisionOptions options;
    options.RoutineOption = optEncrypt;
    std::int32_t trace = 0;

    mail.Wtype = wtInward;
    TOperationDecision d = DecideOperation(mail, options, trace);
    EXPECT_EQ(d.Refusal, TRunRefusal::rrNone);
    EXPECT_EQ(d.Switch, "-AddKey");
    EXPECT_TRUE(d.Inward);
    EXPECT_EQ(d.PGPText, UnwrapPGPText(indented));
    EXPECT_NE(d.PGPText.find("\r\n-----END PGP PUBLIC KEY BLOCK-----"), std::string::npos);
    EXPECT_EQ(d.PGPText.rfind("-----BEGIN PGP PUBLIC KEY BLOCK-----", 0), 0u);

    // Outgoing text is the user's own and is not repaired: the indented key is plain text to it.
    mail.Wtype = wtOutward;
    d = DecideOperation(mail, options, trace);
    EXPECT_EQ(d.Switch, "-AutoEncrypt");
    EXPECT_FALSE(d.Inward);
    EXPECT_EQ(d.PGPText, indented);
}

TEST(DecideOperation, MailingListRecipients) {
    struct Case {
        const char* name;
        std::string to, cc, bcc;
        const char* expectedSwitch;
    };
    const Case cases[] = {
        {"display name, brackets and a second address differing in case",
         "\"Doe, John\" <john@example.com>, LIST@Example.ORG", "", "", "-AutoSign"},
        {"list address only in angle brackets", "List <list@example.org>", "", "", "-AutoEncrypt"},
        {"in Cc while not in To", "john@example.com", "x@y.z;list@example.org", "", "-AutoSign"},
        {"in Bcc only: never examined", "john@example.com", "", "list@example.org", "-AutoEncrypt"},
        {"no recipients", "", "", "", "-AutoEncrypt"},
    };
    const std::vector<std::string> list = {"list@example.org"};
    for (const Case& c : cases) {
        TMFDData mail;
        mail.Wtype = wtOutward;
        mail.Body = kPlain;
        mail.HasBody = true;
        mail.To = c.to, mail.HasTo = !c.to.empty();
        mail.Cc = c.cc, mail.HasCc = !c.cc.empty();
        mail.Bcc = c.bcc, mail.HasBcc = !c.bcc.empty();
        TDecisionOptions options;
        options.MailingListAddresses = list;
        options.RoutineOption = optEncrypt;
        std::int32_t trace = 0;
        EXPECT_EQ(DecideOperation(mail, options, trace).Switch, c.expectedSwitch) << c.name;
    }
}

TEST(ListRecipientFound, Tokens) {
    struct Case {
        const char* name;
        std::string to, cc;
        std::vector<std::string> list;
        bool expected;
    };
    const Case cases[] = {
        {"exact", "list@x.org", "", {"list@x.org"}, true},
        {"letter case of A to Z", "LIST@X.ORG", "", {"list@x.org"}, true},
        {"other letters keep their case", "\xC9quipe@x.org", "", {"\xE9quipe@x.org"}, false},
        {"part of a token", "list@x.org.uk", "", {"list@x.org"}, false},
        {"part of an entry", "list", "", {"list@x.org"}, false},
        {"separators in runs", "a@b.c ,; ,list@x.org;", "", {"list@x.org"}, true},
        {"Cc after To", "a@b.c", "list@x.org", {"list@x.org"}, true},
        {"To and Cc joined by a blank", "a@b.c,", ",list@x.org", {"list@x.org"}, true},
        {"control characters at the ends", "\t\r\nlist@x.org\r\n", "", {"list@x.org"}, true},
        {"a tab inside belongs to the token", "a@b.c\tlist@x.org", "", {"list@x.org"}, false},
        {"quotes belong to the token", "\"list@x.org\"", "", {"list@x.org"}, false},
        {"empty entry matches nothing", "a@b.c, , ;", " ", {""}, false},
        {"empty list", "list@x.org", "", {}, false},
        {"second entry", "b@x.org", "", {"a@x.org", "B@X.org"}, true},
        {"entry with a blank never matches", "a b", "", {"a b"}, false},
        {"the next header line ran on after a lone LF", "list@x.org\nCc: a@b.c", "", {"list@x.org"}, true},
        {"CR and LF inside the value", "a@b.c\r\nlist@x.org\rz@y.x", "", {"list@x.org"}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ListRecipientFound(c.to, c.cc, c.list), c.expected) << c.name;
}

TEST(OutwardSwitch, KeepsTheSwitchForOtherIndexes) {
    struct Case {
        std::int32_t index;
        const char* expected;
    };
    const Case cases[] = {{0, "-AutoEncrypt"}, {1, "-AutoSign"}, {2, "-AutoEncryptSign"}, {-1, "before"}, {3, "before"}};
    for (const Case& c : cases) {
        std::string s = "before";
        OutwardSwitch(c.index, s);
        EXPECT_EQ(s, c.expected) << c.index;
    }
}

}  // namespace
}  // namespace v5
