/* Hands the running Markleaf what no second start would: bus-handover APP_ID
 * activate BYTES sends org.gtk.Application.Activate with BYTES of platform
 * data; bus-handover APP_ID open COUNT BYTES sends Open with COUNT file
 * addresses of about BYTES each and a hint of BYTES. Prints the reply or the
 * error on one line and exits 0 either way (1 when the bus is unreachable). */
#include <gio/gio.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static gchar *filler(gsize bytes, char c) {
  gchar *text = g_malloc(bytes + 1);
  memset(text, c, bytes);
  text[bytes] = '\0';
  return text;
}

int main(int argc, char **argv) {
  if (argc < 4) return 2;
  const char *app_id = argv[1];
  GError *error = NULL;
  GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
  if (!bus) {
    printf("no bus: %s\n", error->message);
    return 1;
  }
  gchar *path = g_strdup_printf("/%s", app_id);
  for (char *p = path; *p; ++p)
    if (*p == '.') *p = '/';

  GVariantBuilder data;
  g_variant_builder_init(&data, G_VARIANT_TYPE("a{sv}"));
  GVariant *body;
  const char *method;
  if (strcmp(argv[2], "activate") == 0) {
    gchar *value = filler(strtoul(argv[3], NULL, 10), 'x');
    g_variant_builder_add(&data, "{sv}", "desktop-startup-id", g_variant_new_take_string(value));
    body = g_variant_new("(a{sv})", &data);
    method = "Activate";
  } else {
    const gulong count = strtoul(argv[3], NULL, 10);
    const gsize bytes = argc > 4 ? strtoul(argv[4], NULL, 10) : 16;
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    gchar *name = filler(bytes, 'a');
    for (gulong i = 0; i < count; ++i) {
      gchar *uri = g_strdup_printf("file:///tmp/%lu-%s.png", i, name);
      g_variant_builder_add(&uris, "s", uri);
      g_free(uri);
    }
    body = g_variant_new("(assa{sv})", &uris, name, &data);
    g_free(name);
    method = "Open";
  }
  GVariant *reply = g_dbus_connection_call_sync(bus, app_id, path, "org.gtk.Application", method, body, NULL,
                                                G_DBUS_CALL_FLAGS_NONE, 60000, NULL, &error);
  if (reply) {
    printf("replied\n");
    g_variant_unref(reply);
  } else {
    printf("error: %s\n", error->message);
  }
  return 0;
}
