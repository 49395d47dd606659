package com.kelva.mobile.client.android.share.glinto;

import java.util.List;

/**
 * The photosets and pools a photo belongs to. A closed wrapper reads as null.
 */
public final class GlintoPhotoContext extends GlintoModel {
    GlintoPhotoContext(long handle) {
        super(handle);
    }

    /**
     * The groups whose pools hold it: new wrappers, each with a reference of its own (close
     * each), in order; null when the reply did not give them.
     */
    public List<GlintoGroup> getGroupList() {
        return listOf(native_getGroupList(handle()));
    }

    /**
     * The photosets that hold it: new wrappers, each with a reference of its own (close each),
     * in order; null when the reply did not give them.
     */
    public List<GlintoPhotoSet> getAlbumList() {
        return listOf(native_getAlbumList(handle()));
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoPhotoContext.natives
    native GlintoGroup[] native_getGroupList(long p0);
    native GlintoPhotoSet[] native_getAlbumList(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
