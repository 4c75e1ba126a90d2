/*
 * Turns an engine result code into a RunError, then sets the engine's error code back to 0.
 */
#include "data/clsDB.h"

#include "data/clsDB_internal.h"

using namespace dbdetail;

RunError clsDB::TakeEngineError(int code)
{
    RunError error = engineError(m_engine, code);
    if (m_engine)
        (void)code4errorCode(m_engine, 0);
    return error;
}
