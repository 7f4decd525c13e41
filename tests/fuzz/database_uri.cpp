// The value of --database or of database= in the desk settings, whatever someone typed: read
// without a crash; a value taken names exactly one engine and keeps the value as given; a server
// address with a password in it, "postgresql://user:secret@host", is never taken, and no refusal
// shows such a password back.

#include <QRegularExpression>
#include <QString>
#include <cstdint>

#include "fuzz_check.h"
#include "storage/database_location.h"

namespace {

// The value with the password of its "scheme://user:secret@host" swapped for a marker of the
// same length (the secret is letters and digits, so the address parses alike); none when the
// value has no such password or already holds the marker.
std::optional<std::pair<QString, QString>> markedPassword(const QString& value) {
    const qsizetype scheme = value.indexOf(QStringLiteral("://"));
    if (scheme <= 0) {
        return std::nullopt;
    }
    static const QRegularExpression authorityEnd(QStringLiteral("[/?]"));
    const QString rest = value.mid(scheme + 3);
    const QString authority = rest.left(rest.indexOf(authorityEnd));
    const qsizetype at = authority.indexOf(u'@');
    const qsizetype colon = authority.indexOf(u':');
    if (authority.count(u'@') != 1 || colon < 0 || colon > at) {
        return std::nullopt;
    }
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{4,}$"));
    const QString secret = authority.mid(colon + 1, at - colon - 1);
    const QString marker(secret.size(), u'Q');
    if (!plain.match(secret).hasMatch() || value.contains(marker)) {
        return std::nullopt;
    }
    return std::pair{
        value.left(scheme + 3) + QString(rest).replace(colon + 1, secret.size(), marker), marker};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::optional<storage::DatabaseLocation> location =
        storage::readDatabaseLocation(value, &error);
    if (const auto marked = markedPassword(value)) {
        QString markedError;
        const bool taken = storage::readDatabaseLocation(marked->first, &markedError).has_value();
        const bool server = value.startsWith(QStringLiteral("postgresql://")) ||
                            value.startsWith(QStringLiteral("postgres://"));
        FUZZ_REQUIRE(!(taken && server), marked->first);
        FUZZ_REQUIRE(!markedError.contains(marked->second),
                     marked->first + QStringLiteral(" -> ") + markedError);
    }
    if (!location) {
        FUZZ_REQUIRE(!error.isEmpty(), value);
        return 0;
    }
    FUZZ_REQUIRE(location->value == value, value);
    FUZZ_REQUIRE(!location->description.isEmpty() || value.isEmpty(), value);
    if (location->engine == storage::DatabaseLocation::Engine::PostgresServer) {
        FUZZ_REQUIRE(value.startsWith(QStringLiteral("postgres")) || value.contains(u'='), value);
    }
    return 0;
}
