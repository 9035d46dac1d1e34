#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"

namespace platform::cipher {

/** Checks Ed25519 signatures under one public key (the 32 raw bytes). */
class Ed25519Verifier {
 public:
  /** From the base64 text of the raw 32-byte key, as a deployment setting or a key file holds it. */
  static base::Result<Ed25519Verifier> fromBase64(std::string_view text);
  /** Whether `signature` (64 raw bytes) signs exactly `message`. */
  bool verify(std::string_view message, std::string_view signature) const;
  const std::string& rawKey() const { return _raw; }

 private:
  friend class Ed25519Signer;
  explicit Ed25519Verifier(std::string raw) : _raw(std::move(raw)) {}
  std::string _raw;
};

/**
 * An Ed25519 private key kept in a PEM file readable by its owner only, made on first use.
 * Signing is safe from several threads at once.
 */
class Ed25519Signer {
 public:
  /** Reads the key from `pemFile`; when the file is missing makes a new key and writes it (0600). */
  static base::Result<Ed25519Signer> loadOrCreate(const std::filesystem::path& pemFile);
  /** The 64-byte signature of `message`. */
  std::string sign(std::string_view message) const;
  /** The raw 32-byte public key. */
  std::string publicKey() const;
  Ed25519Verifier verifier() const;

 private:
  struct Key;
  explicit Ed25519Signer(std::shared_ptr<Key> key) : _key(std::move(key)) {}
  std::shared_ptr<Key> _key;
};

}  // namespace platform::cipher
