/*
 * Turns a stored exception into a log line; rethrowing it lets the catch clauses tell a
 * std::exception from anything else thrown.
 */
#include "engine/Guard.h"

namespace engine {

std::string DescribeException(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void LogFault(std::string_view where, const std::exception_ptr& fault) {
    Log::Error(std::string(where) + ": " + DescribeException(fault));
}

}  // namespace engine
