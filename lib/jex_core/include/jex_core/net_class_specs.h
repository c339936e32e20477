#pragma once

// The declarations of the classes whose code is in the library's network part
// (libjex_core_net.so, which needs Qt Network, WebSockets and Sql): the core library offers
// them by these at every start and opens that part only when an actor first uses one.

namespace jex {
class ClassSpec;
} // namespace jex

namespace jex::objects::net::specs {

const ClassSpec& socketListener();
const ClassSpec& tcpSocket();
const ClassSpec& tcpSocketListener();
const ClassSpec& webSocket();
const ClassSpec& webSocketListener();
const ClassSpec& httpSession();

} // namespace jex::objects::net::specs

namespace jex::objects::core::specs {

// The open modes of LocalDB's constructor, its constants OPEN_READ and OPEN_READWRITE.
enum LocalDBOpenMode { OPEN_READ = 0, OPEN_READWRITE = 1 };

const ClassSpec& localDB();
const ClassSpec& localDBStatement();

} // namespace jex::objects::core::specs
