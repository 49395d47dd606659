package com.kelva.mobile.client.android.share.glinto;

import java.util.List;

/**
 * An activity feed: its items, the members they are about and every photo of every item, in
 * feed order.
 *
 * <p>A closed wrapper reads as null.
 */
public final class GlintoActivityComposite extends GlintoModel {
    GlintoActivityComposite(long handle) {
        super(handle);
    }

    /**
     * The feed's items: new wrappers, each with a reference of its own (close each), in order;
     * null when the feed holds none.
     */
    public List<GlintoActivity> getActivityList() {
        return listOf(native_getActivityList(handle()));
    }

    /**
     * The photos of every item: new wrappers, each with a reference of its own (close each), in
     * order; null when the feed holds none.
     */
    public List<GlintoPhoto> getPhotoList() {
        return listOf(native_getPhotoList(handle()));
    }

    /**
     * The owners of the items: new wrappers, each with a reference of its own (close each), in
     * order; null when the feed holds none.
     */
    public List<GlintoPerson> getPersonList() {
        return listOf(native_getPersonList(handle()));
    }

    @Override
    void release(long handle) {
        native_destructor(handle);
    }

    // BEGIN GENERATED NATIVES: tools/jnigen/jnigen.py from src/jni/natives/GlintoActivityComposite.natives
    native GlintoActivity[] native_getActivityList(long p0);
    native GlintoPhoto[] native_getPhotoList(long p0);
    native GlintoPerson[] native_getPersonList(long p0);
    native void native_destructor(long p0);
    // END GENERATED NATIVES
}
