#pragma once

class ZRConnection;

// Brings the hosting station's database to the current schema: missing tables and columns, the
// columns of the first-generation layout renamed, their data moved and the old ones retired
// under UNUSE_ names, the default rows, the null rule and the keys. Every step tests the
// catalogue first, so it runs on every start and changes nothing on a current database.
//
// Each statement commits as it runs (a column added in one statement is used by the next), so
// a failure leaves what ran before it done and the next start carries on from there. The first
// error stops the run: its message names the step and the statement, then the error's own text.
// Nothing happens on a connection that is not local: the station that hosts the database keeps
// its schema.
void zrDoDataBaseUpdate(ZRConnection &aConnection);
