/*
 * Stores each message with a UTF-8 copy that backs what().
 */
#include "framework/exceptions/exceptions.h"

namespace loomvane {

Exception::Exception(QString message) : message_(std::move(message)), what_(message_.toUtf8()) {}

} // namespace loomvane
