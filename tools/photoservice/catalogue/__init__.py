"""The method catalogue of the local photo service: one handler per service method,
answering from a seeded dataset.

    from tools.photoservice.catalogue import HANDLERS, get_dataset
    reply = HANDLERS["glinto.photos.getInfo"](get_dataset(7), Call(...))
"""
from . import (activity, comments, contacts, favorites, galleries, groups, misc, people, photos,  # noqa: F401
               photosets, prefs, reflection, sharing, tags)
from .api import HANDLERS, METHOD_INFO
from .dataset import (ALICE, BOB, CAROL, DAVE, ERIN, Dataset, get_dataset, photo_for_image, reset_datasets,
                      set_base_urls)

__all__ = ["HANDLERS", "METHOD_INFO", "Dataset", "get_dataset", "photo_for_image", "reset_datasets",
           "set_base_urls", "ALICE", "BOB", "CAROL", "DAVE", "ERIN"]


def _attach_to_core():
    """Under the service core: serve the seeded photos' images and start over on reset."""
    try:
        from .. import state
    except ImportError:
        try:
            import state
        except ImportError:
            return
    if not callable(getattr(state, "register_photo_source", None)):
        return

    def photo_source(photo_id):
        ds = get_dataset(state.seed())
        with ds.lock:
            return ds.image_fields(photo_id)

    state.register_photo_source(photo_source)
    state.on_reset(reset_datasets)


_attach_to_core()
