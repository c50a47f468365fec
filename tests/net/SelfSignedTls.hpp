#pragma once
#include <openssl/ssl.h>

namespace dw::test {

// A TLS server context with a key and certificate made on the spot: self-signed, for
// 127.0.0.1, valid now. Nothing trusts it, so a client that verifies certificates must
// refuse it, and for that reason alone (name and dates are right).
class SelfSignedTls {
public:
    SelfSignedTls();
    ~SelfSignedTls();
    SelfSignedTls(const SelfSignedTls&) = delete;
    SelfSignedTls& operator=(const SelfSignedTls&) = delete;

    SSL_CTX* context() const { return context_; }

private:
    EVP_PKEY* key_ = nullptr;
    X509* certificate_ = nullptr;
    SSL_CTX* context_ = nullptr;
};

}  // namespace dw::test
