#pragma once
// The tray program's core over fakes: gpg.exe at C:\GnuPG\gpg.exe with the key folder C:\keys,
// whose listings are the real ones kept in tests/data/gpg (Anna, Paul, an expired and a revoked
// key, all with secret keys); Paul's key is protected by a pass phrase.
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "fakes/fake_tray.h"
#include "pgptray/tray_app.h"

namespace pgptray {

inline std::string GpgSample(const std::string& name) {
    std::ifstream in(std::string(V5_SOURCE_DIR) + "/tests/data/gpg/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// gpg's exit code when it wrote the sample, as make_gpg_samples.sh noted it in exit-codes.txt.
inline unsigned long GpgSampleExit(const std::string& name) {
    std::istringstream codes(GpgSample("exit-codes.txt"));
    std::string file;
    unsigned long code = 0;
    while (codes >> file >> code)
        if (file == name) return code;
    throw std::runtime_error("no exit code noted for " + name);
}

inline GpgResult GpgAnswer(unsigned long exitCode, const std::string& statusSample, const std::string& output = {},
                           const std::string& messages = {}) {
    GpgResult r;
    r.started = true;
    r.exitCode = exitCode;
    r.status = statusSample.empty() ? std::string() : GpgSample(statusSample);
    r.output = output;
    r.messages = messages;
    return r;
}

struct TrayWorld {
    static constexpr char kGpg[] = "C:\\GnuPG\\gpg.exe";
    static constexpr char kAnna[] = "0AA4092C45C4A9602F81748D6A1E24E7D25F311F";
    static constexpr char kPaul[] = "EEEB78FFC761D1B9C1F8909460641EA0ADA6CF09";
    static constexpr char kArmoured[] = "-----BEGIN PGP MESSAGE-----\n\nhQ==\n-----END PGP MESSAGE-----\n";
    static constexpr char kPlain[] = "Dear Bob,\r\nsee you.\r\n";
    static constexpr char kPublicBlock[] = "-----BEGIN PGP PUBLIC KEY BLOCK-----\n\nmQ==\n-----END PGP PUBLIC KEY BLOCK-----";
    static constexpr char kSecretBlock[] = "-----BEGIN PGP PRIVATE KEY BLOCK-----\n\nlQ==\n-----END PGP PRIVATE KEY BLOCK-----";

    fakes::FakeSettingsStore settings;
    fakes::FakeClipboardText clipboard;
    fakes::FakeGpg gpg;
    fakes::FakeMachine machine;
    fakes::FakeTrayDialogs dialogs;
    // What gpg answers each operation other than the listings (default: started, code 0).
    std::map<GpgOperation, GpgResult> answers;
    // The pass phrase of the key that signs or decrypts; empty: the key needs none.
    std::string passphrase;

    TrayApp app{{settings, clipboard, gpg, machine, dialogs}};

    TrayWorld() {
        machine.files = {kGpg};
        settings.values = {{"GpgPath", kGpg}, {"KeyFolder", "C:\\keys"}, {"DefaultKey", kPaul}};
        app.settings = LoadSettings(settings);
        clipboard.text = kPlain;
        gpg.answer = [this](const fakes::FakeGpg::Run& run) { return answer(run); };
    }

    GpgResult answer(const fakes::FakeGpg::Run& run) {
        const GpgOperation op = run.request.operation;
        if (op == GpgOperation::ListPublicKeys) return GpgAnswer(0, "", GpgSample("list-keys.txt"));
        if (op == GpgOperation::ListSecretKeys) return GpgAnswer(0, "", GpgSample("list-secret-keys.txt"));
        // What an import would bring: the keys of the samples' import, one of them secret when the
        // text holds a secret key block.
        if (op == GpgOperation::ShowKeys && run.input.find("KEY BLOCK") != std::string::npos)
            return GpgAnswer(0, "", GpgSample(run.input.find("PRIVATE KEY") != std::string::npos ? "show-keys-secret.txt"
                                                                                                  : "show-keys-public.txt"));
        if (!passphrase.empty() && MayNeedPassphrase(op) && run.passphrase != passphrase) {
            const bool none = run.passphrase.value_or("").empty();
            if (op == GpgOperation::DecryptVerify)
                return GpgAnswer(2, none ? "decrypt-no-passphrase.txt" : "decrypt-bad-passphrase.txt");
            GpgResult r = GpgAnswer(2, "");
            r.status = none ? "[GNUPG:] FAILURE sign 67109041\n" : GpgSample("sign-bad-passphrase.txt");
            return r;
        }
        const auto it = answers.find(op);
        return it == answers.end() ? GpgAnswer(0, "") : it->second;
    }

    // gpg's answers when each operation succeeds.
    void answerSuccess() {
        answers[GpgOperation::Encrypt] = answers[GpgOperation::EncryptSign] = GpgAnswer(0, "encrypt.txt", kArmoured);
        answers[GpgOperation::ClearSign] = GpgAnswer(0, "clearsign.txt", "-----BEGIN PGP SIGNED MESSAGE-----\n");
        answers[GpgOperation::DecryptVerify] = GpgAnswer(0, "decrypt-signed.txt", "Hello Anna,\n");
        answers[GpgOperation::Import] = GpgAnswer(0, "import-new.txt");
    }

    // Runs of gpg other than the key listings.
    std::vector<GpgOperation> operations() const {
        std::vector<GpgOperation> out;
        for (GpgOperation op : gpg.operations())
            if (op != GpgOperation::ListPublicKeys && op != GpgOperation::ListSecretKeys) out.push_back(op);
        return out;
    }
};

}  // namespace pgptray
