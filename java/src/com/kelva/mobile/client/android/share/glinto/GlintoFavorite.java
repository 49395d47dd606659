package com.kelva.mobile.client.android.share.glinto;

/**
 * One member's fave of a photo. The service's replies list faves as persons
 * ({@link GlintoPerson}); this class is for callers that make favorites themselves.
 *
 * <p>A closed wrapper reads as null and 0.
 */
public final class GlintoFavorite extends GlintoModel {
    GlintoFavorite(long handle) {
        super(handle);
    }

    /** The server of the member's icon, or -1 when not known. */
    public int getIconServer() {
        return native_getIconServer(handle());
    }

    /** The farm of the member's icon, or -1 when not known. */
    public int getIconFarm() {
        return native_getIconFarm(handle());
    }

    /** When the photo was made a favorite, as the service wrote it, or null. */
    public String getFavoriteDate() {
        return native_getFavoriteDate(handle());
    }

    /** The member's user name, or null. */
    public String getUserName() {
        return native_getUserName(handle());
    }

    /** The member's id. */
    public String getNsid() {
        return native_getNsid(handle());
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoFavorite.natives
    native int native_getIconServer(long p0);
    native int native_getIconFarm(long p0);
    native java.lang.String native_getFavoriteDate(long p0);
    native java.lang.String native_getUserName(long p0);
    native java.lang.String native_getNsid(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
