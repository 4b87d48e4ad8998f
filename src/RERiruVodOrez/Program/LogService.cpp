/*
 * Answers a console request by splicing the queued lines onto the reply's end, which empties the
 * queue.
 */
#include "RERiruVodOrez/Program/LogService.h"

namespace vosk::qv {

LogService logService("LogService");

bool LogService::handleMessage(std::list<std::string>&, std::list<std::string>& reply) {
    reply.splice(reply.end(), mLines);
    return true;
}

}  // namespace vosk::qv
