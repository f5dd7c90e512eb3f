// The gallery's component types and their template fields.
#include "game/gallery/GalleryComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/gallery/GalleryCameraInertial.h"
#include "game/gallery/GalleryPictureScript.h"
#include "game/gallery/GalleryProgressBar.h"
#include "game/gallery/GalleryScript.h"
#include "game/gallery/GalleryShadowSnippet.h"
#include "game/gallery/GalleryUI.h"
#include "game/gallery/PhotoSceneUI.h"
#include "game/gallery/PlayReplayButtonScript.h"
#include "game/gallery/PlayerPhoto.h"
#include "game/gallery/RichCollectionItem.h"
#include "game/gallery/SecretButtonScript.h"
#include "game/gallery/TutorialPointerScript.h"

using engine::ComponentRegistry;

// Ties each component type to the string it is registered under. Those strings are separate from
// the class names as far as the compiler is concerned, so renaming a class does not change its
// key, and a mistyped key still compiles. A new gallery component needs its own line here to be
// registered along with the others.
void registerGalleryComponents() {
    ComponentRegistry::add<GalleryScript>("GalleryScript");
    ComponentRegistry::add<GalleryPictureScript>("GalleryPictureScript");
    ComponentRegistry::add<GalleryCameraInertial>("GalleryCameraInertial");
    // ColorSprites arrives as one piece of text, so it goes through a custom setter: the component
    // parses the list itself and its result is handed back to the registry.
    ComponentRegistry::add<GalleryShadowSnippet>("GalleryShadowSnippet")
        .custom("ColorSprites", [](GalleryShadowSnippet& s, std::string_view list) {
            return s.setColorSprites(list);
        });
    ComponentRegistry::add<GalleryUI>("GalleryUI");
    ComponentRegistry::add<GalleryProgressBar>("GalleryProgressBar");
    ComponentRegistry::add<PlayReplayButtonScript>("PlayReplayButtonScript");
    ComponentRegistry::add<TutorialPointerScript>("TutorialPointerScript");
    ComponentRegistry::add<RichCollectionItem>("RichCollectionItem");
    ComponentRegistry::add<SecretButtonScript>("SecretButtonScript");
    ComponentRegistry::add<PhotoMessageScript>("PhotoMessageScript");
    ComponentRegistry::add<PhotoSceneUI>("PhotoSceneUI");
}
