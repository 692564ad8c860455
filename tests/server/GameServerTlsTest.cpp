/*
 * Starts a GameServer with TLS inside the test process and talks to it over loopback. The first
 * test writes a fresh certificate and key into a temporary folder, has the server load both, then
 * sends the same request through a client that verifies the certificate and through one that
 * speaks plain HTTP. The second test names files that do not exist and expects Start to return an
 * error.
 */
#include "server/GameServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

#include "server/EconomyRules.h"
#include "server/GameService.h"
#include "server/ManualClock.h"
#include "server/SqliteGameStore.h"
#include "tests/engine/storage/TemporaryFolder.h"
#include "tests/server/TestServer.h"

namespace {

// A self-signed certificate for 127.0.0.1, valid for an hour, and its key, written as PEM files.
void WriteSelfSigned(const std::filesystem::path& certificate, const std::filesystem::path& privateKey) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows the
    // extension added below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Offsets are seconds from now; starting a minute back keeps the certificate from being not
    // yet valid when the client checks it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // A client that connects to an IP address matches it against an IP entry here, so the common
    // name alone would not do.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    // X509_add_ext stores a copy, so this one still has to be freed.
    X509_EXTENSION_free(san);
    // The signature covers the fields set above, so signing comes last.
    X509_sign(cert, key, EVP_sha256());
    FILE* out = std::fopen(certificate.c_str(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(privateKey.c_str(), "w");
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
}

}  // namespace

TEST(GameServerTlsTest, ServesHttpsThatAVerifyingClientAccepts) {
    engine::TemporaryFolder folder;
    const auto certificate = folder.Path() / "cert.pem";
    const auto privateKey = folder.Path() / "key.pem";
    WriteSelfSigned(certificate, privateKey);
    ManualClock clock(TestServer::Start);
    auto store = SqliteGameStore::Open(folder.Path() / "server.db").Value();
    GameService service(*store, EconomyRules::Parse(TestServer::Economy()).Value(), TestServer::Key(), clock);
    auto server = GameServer::Start(service, "127.0.0.1", 0, GameServer::Tls{certificate, privateKey});
    ASSERT_TRUE(server.Ok()) << server.ErrorMessage();

    httplib::SSLClient secure("127.0.0.1", server.Value()->Port());
    // Being self-signed, the certificate is its own issuer and can serve as the client's only CA.
    secure.set_ca_cert_path(certificate.c_str());
    secure.enable_server_certificate_verification(true);
    auto time = secure.Post("/ctime", "", "");
    ASSERT_TRUE(time) << httplib::to_string(time.error());
    EXPECT_EQ(time->status, 200);
    EXPECT_EQ(time->body, "1800000000");

    httplib::Client plain("127.0.0.1", server.Value()->Port());
    // Bounds the wait in case the server keeps the connection open, waiting for a TLS handshake.
    plain.set_read_timeout(2, 0);
    auto refused = plain.Post("/ctime", "", "");
    EXPECT_TRUE(!refused || refused->status != 200);
}

TEST(GameServerTlsTest, ACertificateThatDoesNotLoadIsAnError) {
    engine::TemporaryFolder folder;
    ManualClock clock(TestServer::Start);
    auto store = SqliteGameStore::Open(folder.Path() / "server.db").Value();
    GameService service(*store, EconomyRules::Parse(TestServer::Economy()).Value(), TestServer::Key(), clock);
    auto server =
        GameServer::Start(service, "127.0.0.1", 0,
                          GameServer::Tls{folder.Path() / "missing.pem", folder.Path() / "missing-key.pem"});
    ASSERT_FALSE(server.Ok());
    EXPECT_NE(server.ErrorMessage().find("missing.pem"), std::string::npos);
}
