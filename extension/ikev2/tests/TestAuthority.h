/*
 * Gives tests a fixed authority certificate in PEM text and the matching key id as two inline
 * constants, so several test sources can include it and share one object of each.
 */
#pragma once

// The certificate authority the helper's tests hand to charon (and its stand-ins) for IKEv2
// profiles, and the SHA-1 of its subjectPublicKeyInfo.

#include <QByteArray>

namespace tanvex::extension {

// The literals join into one text with a newline after each line but the last; add one before
// appending another certificate.
inline const QByteArray kTestAuthority = "-----BEGIN CERTIFICATE-----\n"
                                         "MIIBmDCCAT+gAwIBAgIUYWnNVOItL8F0T539AFbWMyKvY2EwCgYIKoZIzj0EAwIw\n"
                                         "GTEXMBUGA1UEAwwOVGFudmV4IFVuaXQgQ0EwIBcNMjYxMjI4MDA1MjEwWhgPMjEy\n"
                                         "NjEyMDQwMDUyMTBaMBkxFzAVBgNVBAMMDlRhbnZleCBVbml0IENBMFkwEwYHKoZI\n"
                                         "zj0CAQYIKoZIzj0DAQcDQgAE1yAJn+hBZGGvqot50ZPGiA2RrNdVP3EG1KSzFtKI\n"
                                         "OZ36Y/z6RVSjDZy79L4PNuwR2+YeWGJqJLilTys5k8mLvqNjMGEwHQYDVR0OBBYE\n"
                                         "FJS24eFhQ37Giu/95Rf2Z7l0KnGLMB8GA1UdIwQYMBaAFJS24eFhQ37Giu/95Rf2\n"
                                         "Z7l0KnGLMA8GA1UdEwEB/wQFMAMBAf8wDgYDVR0PAQH/BAQDAgIEMAoGCCqGSM49\n"
                                         "BAMCA0cAMEQCIF/lD5ieBHjeBDbKsmVwMNq+Q4kYPcDnK2P4CvcMfBSXAiAvAlME\n"
                                         "j4hCmGMOdFOWjeIhKn5Rt4ybvUd99KbvBbPwHg==\n"
                                         "-----END CERTIFICATE-----";
// Written as 40 lowercase hex digits, not 20 raw bytes. It belongs to the key in the certificate
// above, so change both together.
inline const QByteArray kTestAuthorityKeyId = "c930f39d8f9a6f5a9b562991b252fcfd74e414aa";

} // namespace tanvex::extension
