/*
 * Builds a P-256 key and a certificate signed with that same key, then loads both into a TLS
 * server context. The constructor throws when a checked step fails, and the object owns the key,
 * certificate and context until it is destroyed.
 */
#include "tests/net/SelfSignedTls.hpp"

#include <stdexcept>

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace dw::test {

namespace {

void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate, as it is self-signed.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("test certificate: bad extension");
    // X509_add_ext stores a copy, so the local extension still has to be freed; -1 appends it at
    // the end.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

}  // namespace

SelfSignedTls::SelfSignedTls() {
    key_ = EVP_EC_gen("P-256");
    certificate_ = X509_new();
    if (!key_ || !certificate_) throw std::runtime_error("test certificate: out of memory");
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(certificate_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate_), 1);
    // Valid from an hour ago until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 3600);
    X509_set_pubkey(certificate_, key_);
    X509_NAME* name = X509_get_subject_name(certificate_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate_, name);
    addExtension(certificate_, NID_subject_alt_name, "IP:127.0.0.1");
    addExtension(certificate_, NID_basic_constraints, "critical,CA:FALSE");
    // Signing comes last because the signature covers all the fields and extensions set above.
    if (X509_sign(certificate_, key_, EVP_sha256()) == 0) throw std::runtime_error("test certificate: signing failed");

    context_ = SSL_CTX_new(TLS_server_method());
    if (!context_ || SSL_CTX_use_certificate(context_, certificate_) != 1 ||
        SSL_CTX_use_PrivateKey(context_, key_) != 1) {
        throw std::runtime_error("test certificate: couldn't set up the TLS context");
    }
}

SelfSignedTls::~SelfSignedTls() {
    SSL_CTX_free(context_);
    X509_free(certificate_);
    EVP_PKEY_free(key_);
}

}  // namespace dw::test
