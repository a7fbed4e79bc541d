#include "PostgresConnection.h"

#include <charconv>

#include "DatabaseError.h"

namespace tessaran::db::postgres {
namespace {

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// The DatabaseError a server error stands for, from its SQLSTATE class and code.
DatabaseError errorFor(std::string_view state, const std::string& message, const std::string& location) {
    if (state == "55P03" || state == "40P01" || state == "40001")
        return DatabaseError(error_code::kBusy, "another run is writing to this database");
    if (state == "53100")
        return DatabaseError(error_code::kDiskFull, "no room to write the database " + location +
                                                        ": the server's disk is full (" + message + ")");
    if (state == "25006")
        return DatabaseError(error_code::kReadOnly, "the database " + location + " cannot be written: " + message);
    if (state == "42501" || state.substr(0, 2) == "28")
        return DatabaseError(error_code::kNoAccess, "no permission on the database " + location + ": " + message);
    return DatabaseError(error_code::kStorage, message);
}

}  // namespace

long long Result::integer(int row, int column) const {
    const std::string_view text = value(row, column);
    long long number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

Parameters& Parameters::add(std::string value, bool binary) {
    values_.push_back(std::move(value));
    binary_.push_back(binary ? 1 : 0);
    return *this;
}

std::string withoutPassword(const std::string& location) {
    // postgresql://user:password@host/... : the password sits between the first ':' after
    // the scheme and the '@'.
    const std::size_t scheme = location.find("://");
    if (scheme == std::string::npos) return location;
    const std::size_t at = location.find('@', scheme + 3);
    const std::size_t colon = location.find(':', scheme + 3);
    if (at == std::string::npos || colon == std::string::npos || colon > at) return location;
    return location.substr(0, colon + 1) + "***" + location.substr(at);
}

Connection::Connection(const std::string& location) : shownLocation_(withoutPassword(location)) {
    const char* keywords[] = {"dbname", "client_encoding", "application_name", nullptr};
    const char* values[] = {location.c_str(), "UTF8", "tessaran", nullptr};
    connection_.reset(PQconnectdbParams(keywords, values, 1));
    if (!connection_) throw DatabaseError(error_code::kStorage, "out of memory while connecting to the database server");
    if (PQstatus(connection_.get()) != CONNECTION_OK) {
        const std::string message = trimmed(PQerrorMessage(connection_.get()));
        const bool refused = message.find("authentication") != std::string::npos ||
                             message.find("permission denied") != std::string::npos;
        throw DatabaseError(refused ? error_code::kNoAccess : error_code::kNoDatabase,
                            "cannot connect to the database " + shownLocation_ + ": " + message);
    }
}

void Connection::fail(const PGresult* result, std::string_view doing) const {
    if (PQstatus(connection_.get()) == CONNECTION_BAD)
        throw DatabaseError(error_code::kStorage, "the connection to the database server " + shownLocation_ +
                                                      " was lost while " + std::string(doing) + "; nothing of the "
                                                      "change in progress was kept");
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const std::string message =
        "database server failure while " + std::string(doing) + ": " +
        (primary ? std::string(primary) : trimmed(PQerrorMessage(connection_.get())));
    throw errorFor(state ? state : "", message, shownLocation_);
}

void Connection::execute(const std::string& sql) {
    flush();
    const Result result(PQexec(connection_.get(), sql.c_str()));
    const ExecStatusType status = PQresultStatus(result.raw());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result.raw(), "running \"" + sql.substr(0, 40) + "\"");
}

const std::string& Connection::prepared(const std::string& sql) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        settle(true);  // preparing waits for its answer: not in pipeline mode
        const std::string name = "tessaran_" + std::to_string(prepared_.size() + 1);
        Result prepared(PQprepare(connection_.get(), name.c_str(), sql.c_str(), 0, nullptr));
        if (PQresultStatus(prepared.raw()) != PGRES_COMMAND_OK) fail(prepared.raw(), "preparing a statement");
        found = prepared_.emplace(sql, name).first;
    }
    return found->second;
}

namespace {

// The values of a statement's parameters as libpq takes them.
struct Bound {
    explicit Bound(const std::vector<std::string>& parameters) : values(parameters.size()), lengths(parameters.size()) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            values[i] = parameters[i].data();
            lengths[i] = static_cast<int>(parameters[i].size());
        }
    }
    std::vector<const char*> values;
    std::vector<int> lengths;
};

}  // namespace

Result Connection::run(const std::string& sql, const Parameters& parameters, Rows rows) {
    const std::string& name = prepared(sql);
    sendHeld();
    if (syncsUnread_ > 0) {
        // Behind writes sent earlier: in the same pipeline, answered once they are done.
        send(name, parameters, rows);
        sync();
        return Result(settle(true).release());
    }
    const Bound bound(parameters.values_);
    Result result(PQexecPrepared(connection_.get(), name.c_str(), static_cast<int>(bound.values.size()),
                                 bound.values.data(), bound.lengths.data(), parameters.binary_.data(),
                                 rows == Rows::AsBytes ? 1 : 0));
    const ExecStatusType status = PQresultStatus(result.raw());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(result.raw(), "running a statement");
    return result;
}

void Connection::sendHeld() {
    if (held_ == nullptr) return;
    // The answers of the batches sent are read now and then, even by a run that writes for a
    // long while without reading: they stay few, and a failure is never reported long after.
    constexpr int kSyncsUnreadAtMost = 256;
    if (syncsUnread_ >= kSyncsUnreadAtMost) settle(true);
    std::vector<Step> steps;
    held_->handOver(steps);
    if (steps.empty()) return;
    std::vector<const std::string*> names;
    for (const Step& step : steps) names.push_back(&prepared(step.sql));
    for (std::size_t i = 0; i < steps.size(); ++i) send(*names[i], steps[i].parameters, Rows::AsText);
    sync();
}

void Connection::flush() {
    sendHeld();
    settle(true);
}

void Connection::discardDeferred() {
    if (held_ != nullptr) held_->discard();
    settle(false);
}

void Connection::send(const std::string& name, const Parameters& parameters, Rows rows) {
    PGconn* connection = connection_.get();
    if (PQpipelineStatus(connection) == PQ_PIPELINE_OFF && PQenterPipelineMode(connection) != 1)
        fail(nullptr, "sending statements together");
    const Bound bound(parameters.values_);
    if (PQsendQueryPrepared(connection, name.c_str(), static_cast<int>(bound.values.size()), bound.values.data(),
                            bound.lengths.data(), parameters.binary_.data(), rows == Rows::AsBytes ? 1 : 0) != 1) {
        settle(false);
        fail(nullptr, "sending statements together");
    }
}

void Connection::sync() {
    if (PQpipelineSync(connection_.get()) != 1) {
        settle(false);
        fail(nullptr, "sending statements together");
    }
    ++syncsUnread_;
}

std::unique_ptr<PGresult, ResultClearer> Connection::settle(bool report) {
    PGconn* connection = connection_.get();
    std::unique_ptr<PGresult, ResultClearer> failure;
    std::unique_ptr<PGresult, ResultClearer> last;
    // Every answer is read, up to the last sync, before anything is thrown.
    while (syncsUnread_ > 0) {
        PGresult* raw = PQgetResult(connection);
        if (raw == nullptr) {
            if (PQstatus(connection) == CONNECTION_BAD) break;
            continue;  // the end of one statement's answer
        }
        std::unique_ptr<PGresult, ResultClearer> result(raw);
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_PIPELINE_SYNC)
            --syncsUnread_;
        else if (status == PGRES_FATAL_ERROR && !failure)
            failure = std::move(result);
        else if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            last = std::move(result);
    }
    const bool lost = syncsUnread_ > 0;
    syncsUnread_ = 0;
    if (PQpipelineStatus(connection) != PQ_PIPELINE_OFF) PQexitPipelineMode(connection);
    if (report && failure) fail(failure.get(), "running statements");
    if (report && lost) fail(nullptr, "running statements");
    return last;
}

}  // namespace tessaran::db::postgres
