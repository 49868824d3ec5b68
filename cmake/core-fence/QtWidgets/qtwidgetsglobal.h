// Every Qt Widgets header includes this one first. The core (platform, model, invoicing,
// exchange) sees this file in its place, so a widget include there stops the build.
#error "The core never includes widgets: this belongs in src/ui or a floor above it."
