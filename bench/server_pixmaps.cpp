// What a client holds in the X server's memory as pixmaps, by the X-Resource
// extension: for the saver, its canvas and every picture it sent, which is
// what the X server's own growth under it should come to.
//
//   velmora_server_pixmaps PID
//
// Prints "pixmap_bytes=N", summed over every connection the process PID
// has to the server ($DISPLAY), and "connections=K". Ends with status 1 if
// the server lacks the extension or the process has no connection there.
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_server_pixmaps PID\n");
    return 2;
  }
  const std::uint32_t pid = std::uint32_t(std::strtoul(argv[1], nullptr, 10));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "velmora_server_pixmaps: cannot open the display\n");
    return 1;
  }
  const xcb_query_extension_reply_t* res = xcb_get_extension_data(c, &xcb_res_id);
  if (!res || !res->present) {
    std::fprintf(stderr, "velmora_server_pixmaps: the server has no X-Resource extension\n");
    return 1;
  }
  Owned<xcb_res_query_version_reply_t> version(
      xcb_res_query_version_reply(c, xcb_res_query_version(c, 1, 2), nullptr), &std::free);
  if (!version || (version->server_major == 1 && version->server_minor < 2)) {
    std::fprintf(stderr, "velmora_server_pixmaps: the server's X-Resource is older than 1.2\n");
    return 1;
  }
  // Every client with its process, then the pixmaps of those of PID.
  const xcb_res_client_id_spec_t everyClient = {0, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
  Owned<xcb_res_query_client_ids_reply_t> ids(
      xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &everyClient), nullptr),
      &std::free);
  if (!ids) {
    std::fprintf(stderr, "velmora_server_pixmaps: the server did not list its clients\n");
    return 1;
  }
  unsigned long long bytes = 0;
  int connections = 0;
  for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem;
       xcb_res_client_id_value_next(&it)) {
    if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)) continue;
    if (xcb_res_client_id_value_value_length(it.data) < 1 ||
        *xcb_res_client_id_value_value(it.data) != pid)
      continue;
    Owned<xcb_res_query_client_pixmap_bytes_reply_t> held(
        xcb_res_query_client_pixmap_bytes_reply(
            c, xcb_res_query_client_pixmap_bytes(c, it.data->spec.client), nullptr),
        &std::free);
    if (!held) continue;  // the client left meanwhile
    bytes += held->bytes + (static_cast<unsigned long long>(held->bytes_overflow) << 32);
    ++connections;
  }
  xcb_disconnect(c);
  if (connections == 0) {
    std::fprintf(stderr, "velmora_server_pixmaps: process %u has no connection to the server\n",
                 unsigned(pid));
    return 1;
  }
  std::printf("pixmap_bytes=%llu\nconnections=%d\n", bytes, connections);
  return 0;
}
